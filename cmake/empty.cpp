// Keeps the plugin library non-empty while its folders fill.
