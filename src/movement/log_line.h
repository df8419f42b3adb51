// One line of the position log, formatted into a fixed buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest line: a ten-digit number and four values of 13 characters each
// ("-1.17549e-038"), with the separators and the end of line.
constexpr std::size_t kLogLineCapacity = 96;

// Writes "n, xf, yf, zf, headingf\n" (each value as %g would print it, with
// three exponent digits on every platform) and returns its length.
std::size_t formatLogLine(char (&line)[kLogLineCapacity], std::uint32_t n, float x, float y,
                          float z, float heading);
