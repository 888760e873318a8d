// Builds the libraries' precompiled header; holds no code.
