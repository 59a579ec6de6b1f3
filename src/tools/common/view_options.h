#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <utility>

#include "model/result.h"

// The options both export tools take for the view of a drawing, read alike with one range each.

// --scale F: pixels per drawing unit, above 0.
Result<float> ParseScale(const QString& value);
// --scroll X,Y: scroll-bar positions, each from -kScrollEnd to kScrollEnd.
inline constexpr int kScrollEnd = 1000;
Result<std::pair<int32_t, int32_t>> ParseScroll(const QString& value);
// "-1000 to 1000", as the usage texts say the range.
std::string ScrollRange();
// --size WxH: a drawing area of 1 to kMaxPictureSide pixels a side.
Result<std::pair<int, int>> ParseSize(const QString& value);
// --margin N: pixels around a fitted picture, from 0 to kMaxMargin.
inline constexpr int kMaxMargin = 4096;
Result<int> ParseMargin(const QString& value);
// --library FILE: the file's name as the bytes given.
std::string ParseLibrary(const QString& value);
// "(default standard.mcr beside this program)", as the usage texts say it.
std::string LibraryDefault();
