#include "support/properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace {

bool Property(Display *display, Window window, const char *name, Atom *type,
              std::vector<unsigned char> *bytes, int *format) {
    // True means look up without creating: a name the server has no atom for cannot be a property
    // of any window.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None) return false;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // The length is in 32-bit units, so at most 256 KiB are read and the rest is left out.
    if (XGetWindowProperty(display, window, atom, 0, 1 << 16, False, AnyPropertyType, type, format,
                           &count, &after, &data) != Success ||
        *type == None) {
        return false;
    }
    // Xlib hands over format 32 items as longs, whatever their size: where a long has 8 bytes,
    // three items take 24 bytes, not 12.
    const size_t size = count * (*format == 32 ? sizeof(long) : *format / 8);
    bytes->assign(data, data + size);
    XFree(data);
    return true;
}

}  // namespace

bool HasProperty(Display *display, Window window, const char *name) {
    Atom type;
    int format;
    std::vector<unsigned char> bytes;
    return Property(display, window, name, &type, &bytes, &format);
}

std::string TextProperty(Display *display, Window window, const char *name,
                         std::string *type_name) {
    Atom type;
    int format;
    std::vector<unsigned char> bytes;
    // type_name is left as it was when there is no property.
    if (!Property(display, window, name, &type, &bytes, &format)) return {};
    if (type_name) {
        char *text = XGetAtomName(display, type);
        *type_name = text;
        XFree(text);
    }
    return std::string(bytes.begin(), bytes.end());
}

std::string TextPropertyAsUtf8(Display *display, Window window, const char *name,
                               std::string *type_name) {
    const std::string raw = TextProperty(display, window, name, type_name);
    XTextProperty property;
    const Atom atom = XInternAtom(display, name, True);
    if (raw.empty() || atom == None || !XGetTextProperty(display, window, &property, atom)) {
        return {};
    }
    char **list = nullptr;
    int count = 0;
    std::string text;
    // A positive result counts characters that could not be converted, but the list is still made;
    // only negative results are failures.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success) {
        for (int i = 0; i < count; ++i) text += list[i];
        XFreeStringList(list);
    }
    XFree(property.value);
    return text;
}

std::vector<long> LongsOf(Display *display, Window window, const char *name, Atom type) {
    std::vector<long> values;
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None) return values;
    // The first request reads nothing and tells how many bytes there are; the second reads them.
    long length = 0;
    for (int request = 0; request < 2; ++request) {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        const bool read = XGetWindowProperty(display, window, atom, 0, length, False, type, &actual,
                                             &format, &count, &after, &data) == Success;
        const bool ours = read && actual == type && format == 32;
        if (ours && request == 1) {
            const auto *items = reinterpret_cast<const long *>(data);
            values.assign(items, items + count);
        }
        if (data) XFree(data);
        if (!ours) break;
        length = static_cast<long>((after + 3) / 4);
    }
    return values;
}

bool Lists(Display *display, Window window, const char *name, const char *item) {
    const Atom wanted = XInternAtom(display, item, True);
    if (wanted == None) return false;
    const std::vector<long> atoms = LongsOf(display, window, name, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(wanted)) != atoms.end();
}
