#pragma once

#include <QImage>
#include <QSize>
#include <cmath>

// The picture of a drawing area of this logical size on a screen of this device pixel ratio:
// every device pixel the area touches, so that the screen shows it one to one.
inline QSize DevicePixels(QSize logical, double ratio) {
    return {static_cast<int>(std::ceil(logical.width() * ratio)),
            static_cast<int>(std::ceil(logical.height() * ratio))};
}

// An image for a drawing area of this logical size at that ratio; painting on it is in logical
// pixels.
inline QImage DrawingAreaImage(QSize logical, double ratio) {
    QImage image(DevicePixels(logical, ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}
