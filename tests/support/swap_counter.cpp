// Preloaded into the program by the tests that count its frames (LD_PRELOAD): each buffer swap
// is counted in the file named by ILUMINACAO_SWAP_COUNT, which the test reads while the program
// runs, then handed on to the real glXSwapBuffers. Nothing else of the program is touched.
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using SwapBuffers = void (*)(Display *, GLXDrawable);

long *MappedCount() {
    const char *path = std::getenv("ILUMINACAO_SWAP_COUNT");
    if (path == nullptr) return nullptr;
    const int file = open(path, O_RDWR | O_CREAT, 0600);
    if (file < 0) return nullptr;
    void *memory = nullptr;
    if (ftruncate(file, sizeof(long)) == 0) {
        memory = mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    }
    close(file);
    return memory == MAP_FAILED ? nullptr : static_cast<long *>(memory);
}

}  // namespace

extern "C" void glXSwapBuffers(Display *dpy, GLXDrawable drawable) {  // glx.h's names
    static const auto real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static long *const count = MappedCount();
    if (count != nullptr) __atomic_add_fetch(count, 1, __ATOMIC_RELAXED);
    real(dpy, drawable);
}
