#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <cstdint>
#include <vector>

// The PNG's own description of its samples.
struct PngLayout {
    int width = 0;
    int height = 0;
    int bit_depth = 8;
    int colour_type = 0;       // 0 grey, 2 red-green-blue, 3 palette
    QList<QRgb> palette;       // for colour type 3, opaque colours
    int dots_per_metre_x = 0;  // 0: no physical size is written
    int dots_per_metre_y = 0;
};

// A PNG file of the scanlines, each already led by its filter byte, compressed with libdeflate:
// several times faster than zlib at the same size for the pictures drawings make.
QByteArray PngFile(const PngLayout& layout, const std::vector<uint8_t>& scanlines);
