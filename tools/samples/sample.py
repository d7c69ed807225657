# Counts the words of a text and prints the most frequent ones. "Python Execute" calls the
# first function, main.
import collections
import sys


def main():
    sample = "the quick brown fox jumps over the lazy dog; the dog sleeps"
    Report("words").show(most_common_words(sample))


def most_common_words(text, limit=5):
    """Answers the `limit` most frequent words, most frequent first."""
    words = [word.strip(".,;:!?").lower() for word in text.split()]
    counts = collections.Counter(word for word in words if word)
    return counts.most_common(limit)


class Report(object):
    def __init__(self, title):
        self.title = title

    def show(self, pairs):
        print("== %s ==" % self.title)
        for word, count in pairs:
            print("%-12s %d" % (word, count))


if __name__ == "__main__":
    main()
    sys.exit(0)
