#include "support/image.h"

#include <X11/Xutil.h>

#include <fstream>
#include <stdexcept>

namespace {

int Channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<int>((pixel >> shift) & mask);
}

}  // namespace

std::string ToString(const Rgb &c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

Image CaptureWindow(Display *display, Window window) {
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        throw std::runtime_error("no such window");
    }
    XImage *ximage = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                               static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (ximage == nullptr) {
        throw std::runtime_error("XGetImage failed (is the window mapped?)");
    }
    Image image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const unsigned long p = XGetPixel(ximage, x, y);
            image.pixels[static_cast<size_t>(y) * image.width + x] = {
                Channel(p, ximage->red_mask), Channel(p, ximage->green_mask),
                Channel(p, ximage->blue_mask)};
        }
    }
    XDestroyImage(ximage);
    return image;
}

void SavePpm(const Image &image, const std::string &path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (const Rgb &c : image.pixels) {
        const char bytes[] = {static_cast<char>(c.r), static_cast<char>(c.g),
                              static_cast<char>(c.b)};
        out.write(bytes, sizeof bytes);
    }
}
