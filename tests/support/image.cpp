#include "support/image.h"

#include <X11/Xutil.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

// Where a colour channel sits in a pixel value.
struct Channel {
    explicit Channel(unsigned long m) : mask(m) {
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
    }
    int operator()(unsigned long pixel) const { return static_cast<int>((pixel >> shift) & mask); }
    unsigned long mask;
    int shift = 0;
};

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
    // Reading 32-bit pixels straight from the image is many times quicker than XGetPixel,
    // which matters for full-screen frames captured one after another.
    const Channel red(ximage->red_mask), green(ximage->green_mask), blue(ximage->blue_mask);
    const bool direct = ximage->bits_per_pixel == 32 && ximage->byte_order == LSBFirst;
    for (int y = 0; y < image.height; ++y) {
        const auto *row = reinterpret_cast<const uint8_t *>(ximage->data) +
                          static_cast<size_t>(y) * ximage->bytes_per_line;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t *bytes = row + 4 * static_cast<size_t>(x);
            const unsigned long p = direct ? static_cast<unsigned long>(bytes[0]) | bytes[1] << 8 |
                                                 bytes[2] << 16 |
                                                 static_cast<unsigned long>(bytes[3]) << 24
                                           : XGetPixel(ximage, x, y);
            image.pixels[static_cast<size_t>(y) * image.width + x] = {red(p), green(p), blue(p)};
        }
    }
    XDestroyImage(ximage);
    return image;
}

Image CaptureLaterFrame(Display *display, Window window, int changes, double seconds) {
    Image last;
    for (int seen = -1; seen < changes; ++seen) {  // first the picture as it is now
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            try {
                Image next = CaptureWindow(display, window);
                if (seen == -1 || next.width != last.width || next.height != last.height ||
                    next.pixels != last.pixels) {
                    last = std::move(next);
                    break;
                }
            } catch (const std::runtime_error &) {
                // The window shrank between the capture's size and pixel requests, or sticks
                // out of the screen for a moment while a window manager moves it: X then
                // reads none of it. The next try gets it.
            }
            if (std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("the window's picture stopped changing");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return last;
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
