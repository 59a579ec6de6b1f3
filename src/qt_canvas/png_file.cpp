/*
 * Builds a whole PNG file in memory: the signature, then IHDR, a PLTE for palette images, a pHYs
 * when both densities are set, one IDAT of zlib-compressed scanlines, and IEND. Every chunk goes
 * through AppendChunk, which frames it with its length and CRC. An empty result means compression
 * failed.
 */
#include "qt_canvas/png_file.h"

#include <libdeflate.h>

#include <memory>

namespace {

// zlib's default level: the size Qt's writer gives, in a fraction of its time.
constexpr int kCompressionLevel = 6;

// PNG stores integers most significant byte first: 13 becomes 00 00 00 0D.
void AppendWord(QByteArray& bytes, uint32_t word) {
    bytes.append(static_cast<char>(word >> 24));
    bytes.append(static_cast<char>((word >> 16) & 0xFFu));
    bytes.append(static_cast<char>((word >> 8) & 0xFFu));
    bytes.append(static_cast<char>(word & 0xFFu));
}

// The CRC covers the four type bytes and the data but not the length, hence the joined buffer.
void AppendChunk(QByteArray& file, const char* type, const QByteArray& data) {
    AppendWord(file, static_cast<uint32_t>(data.size()));
    QByteArray typed(type, 4);
    typed.append(data);
    file.append(typed);
    AppendWord(file,
               libdeflate_crc32(0, typed.constData(), static_cast<std::size_t>(typed.size())));
}

}  // namespace

QByteArray PngFile(const PngLayout& layout, const std::vector<uint8_t>& scanlines) {
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    AppendWord(header, static_cast<uint32_t>(layout.width));
    AppendWord(header, static_cast<uint32_t>(layout.height));
    header.append(static_cast<char>(layout.bit_depth));
    header.append(static_cast<char>(layout.colour_type));
    header.append(3, '\0');  // deflate, adaptive filtering, not interlaced
    AppendChunk(file, "IHDR", header);
    // Each colour gives three bytes; its alpha is not written.
    if (layout.colour_type == 3) {
        QByteArray palette;
        for (const QRgb colour : layout.palette) {
            palette.append(static_cast<char>(qRed(colour)));
            palette.append(static_cast<char>(qGreen(colour)));
            palette.append(static_cast<char>(qBlue(colour)));
        }
        AppendChunk(file, "PLTE", palette);
    }
    // A density of zero on either axis leaves the chunk out.
    if (layout.dots_per_metre_x > 0 && layout.dots_per_metre_y > 0) {
        QByteArray physical;
        AppendWord(physical, static_cast<uint32_t>(layout.dots_per_metre_x));
        AppendWord(physical, static_cast<uint32_t>(layout.dots_per_metre_y));
        physical.append('\1');  // per metre
        AppendChunk(file, "pHYs", physical);
    }
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(kCompressionLevel), &libdeflate_free_compressor);
    if (!compressor) {
        return {};
    }
    QByteArray compressed;
    // A buffer of the bound's size lets one call compress all scanlines; a return of 0 means it
    // failed.
    compressed.resize(
        static_cast<qsizetype>(libdeflate_zlib_compress_bound(compressor.get(), scanlines.size())));
    const std::size_t size =
        libdeflate_zlib_compress(compressor.get(), scanlines.data(), scanlines.size(),
                                 compressed.data(), static_cast<std::size_t>(compressed.size()));
    if (size == 0) {
        return {};
    }
    compressed.resize(static_cast<qsizetype>(size));
    AppendChunk(file, "IDAT", compressed);
    // IEND carries no data, so its CRC covers only its type.
    AppendChunk(file, "IEND", {});
    return file;
}
