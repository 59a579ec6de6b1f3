// Compares two pictures for the export tests. With one picture it prints "WxH white|black" (the
// colour of its corner); with two, how far the second is from the first, in counts so that a
// single differing pixel shows:
//   pixels T, differ N, far F, largest L, mean M, unmatched U of S
// N pixels differ at all, F by more than half, L the largest difference of grey (0-255), M the
// mean difference; S pixels of the first stand out from its corner's colour by more than three
// quarters (the figures, drawn solid, and the cores of texts; not the edges of glyphs, which
// each reader shapes its own way), and U of them have no pixel within one pixel in the second
// that stands out by a quarter, so that a figure missing from the second shows however thin. Exit 0
// when both are read.
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int Grey(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y));
}

bool StandsOut(const QImage& image, int x, int y, int background, int by) {
    return std::abs(Grey(image, x, y) - background) > by;
}

// Whether a pixel of the picture within one pixel of (x, y) stands out from the background.
bool NearbyStandsOut(const QImage& image, int x, int y, int background) {
    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, image.height() - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, image.width() - 1); ++nx) {
            if (StandsOut(image, nx, ny, background, 64)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: image_difference A.png [B.png]\n");
        return 2;
    }
    const QImage a = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
    if (a.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    if (argc == 2) {
        std::printf("%dx%d %s\n", a.width(), a.height(),
                    a.pixel(0, 0) == qRgb(255, 255, 255) ? "white" : "black");
        return 0;
    }
    const QImage b = QImage(argv[2]).convertToFormat(QImage::Format_RGB32);
    if (b.isNull() || b.size() != a.size()) {
        std::fprintf(stderr, "%s is not a picture of the same size\n", argv[2]);
        return 1;
    }
    const int background = Grey(a, 0, 0);
    int64_t differ = 0;
    int64_t far = 0;
    int64_t sum = 0;
    int largest = 0;
    int64_t lit = 0;
    int64_t unmatched = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::abs(Grey(a, x, y) - Grey(b, x, y));
            sum += d;
            differ += d != 0 ? 1 : 0;
            far += d > 128 ? 1 : 0;
            largest = std::max(largest, d);
            if (StandsOut(a, x, y, background, 192)) {
                ++lit;
                unmatched += NearbyStandsOut(b, x, y, background) ? 0 : 1;
            }
        }
    }
    const int64_t pixels = static_cast<int64_t>(a.width()) * a.height();
    std::printf(
        "pixels %lld, differ %lld, far %lld, largest %d, mean %.4f, unmatched %lld of %lld\n",
        static_cast<long long>(pixels), static_cast<long long>(differ), static_cast<long long>(far),
        largest, static_cast<double>(sum) / static_cast<double>(pixels),
        static_cast<long long>(unmatched), static_cast<long long>(lit));
    return 0;
}
