#include "model/drawing.h"

#include <atomic>

uint64_t NewDrawingIdentity() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}
