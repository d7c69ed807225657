// Keeps the stand-in library non-empty while its sources arrive.
