// A small ring buffer of readings, averaged on demand.
#include <array>
#include <cstddef>

#define CAPACITY 8

namespace readings {

class Ring {
public:
	void Push(double value) {
		values_[next_] = value;
		next_ = (next_ + 1) % CAPACITY;
		if (count_ < CAPACITY)
			++count_;
	}

	double Average() const {
		if (count_ == 0)
			return 0.0;  /* nothing pushed yet */
		double sum = 0.0;
		for (std::size_t i = 0; i < count_; ++i)
			sum += values_[i];
		return sum / static_cast<double>(count_);
	}

private:
	std::array<double, CAPACITY> values_{};
	std::size_t next_ = 0;
	std::size_t count_ = 0;
};

}  // namespace readings
