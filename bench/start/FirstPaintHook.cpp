// Loaded into a program through LD_PRELOAD to time its start from the outside, the same way for
// any GTK program: the first top-level window given a title that contains $FIRST_PAINT_TITLE is
// watched, and once it has been drawn whole for the first time the hook writes
// "first-paint <CLOCK_MONOTONIC nanoseconds>" on standard output and ends the process at once.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace
{

using SetTitle = void (*)(void* window, const char* title);
using ConnectData = unsigned long (*)(void* instance, const char* signal, void (*handler)(), void* data,
                                      void* destroy, int flags);
constexpr int kConnectAfter = 1; // G_CONNECT_AFTER: after the window's own drawing and its children's

int Drawn(void*, void*, void*)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "first-paint %lld\n",
                                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (write(STDOUT_FILENO, line, static_cast<size_t>(length)) != length)
        _exit(2);
    _exit(0);
}

} // namespace

extern "C" void gtk_window_set_title(void* window, const char* title)
{
    static const auto real = reinterpret_cast<SetTitle>(dlsym(RTLD_NEXT, "gtk_window_set_title"));
    real(window, title);
    static bool watching = false;
    const char* wanted = std::getenv("FIRST_PAINT_TITLE");
    if (watching || wanted == nullptr || title == nullptr || std::strstr(title, wanted) == nullptr)
        return;
    watching = true;
    const auto connect = reinterpret_cast<ConnectData>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
    connect(window, "draw", reinterpret_cast<void (*)()>(&Drawn), nullptr, nullptr, kConnectAfter);
}
