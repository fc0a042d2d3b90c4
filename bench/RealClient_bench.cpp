// The kestrin program itself on an X server of its own (Xvfb, 1280 x 1024), as a user meets it:
//   - ExecToPaintedFrame: from exec to the main frame's first picture on the X screen (the
//     frame's window mapped and its workspace grey in it), then SIGTERM to exit; the median of
//     ten returning users' starts (aim: 100 ms to the painted frame), and beside it the median of
//     ten first runs, which make the user's files as well. Run as root, the bench starts the
//     program as an ordinary user, and times returning starts as root besides.
//   - TwentyChannelsInAMaximisedFrame: connected through the connect dialog (worked by the X
//     test extension) to a fake server that joins it to 20 channels, the frame maximised by its
//     maximise box; the
//     process's resident and proportional memory before any line, with every channel's history
//     full, and after as much again (aim: 40 MB, flat); then a flood into the shown channel
//     until the client has answered a PING after it and the last line's red is on the screen.
// Run from anywhere: build/rel/bench/RealClient_bench. KESTRIN_BENCH_PROGRAM names another build
// of the program to start instead.
#include "gfx/SysColors.h"
#include "ui/NonClient.h"

#include "LoopbackListener.h"
#include "support/XInput.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
constexpr int kFrameWidth = 900, kFrameHeight = 700;
constexpr int kSwitchBarRoom = 30;  // the switch bar at the foot of the maximised frame

// Run as root, the bench starts the program as this user: a desktop user is not root, and Xlib
// keeps root no parsed copy of the compose table, which every start reads (about 10 ms).
constexpr uid_t kOrdinaryUser = 65534;  // nobody

bool WaitUntil(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

// An X server of its own, on the display number it picks.
class Xvfb {
public:
    Xvfb()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[16] = {};
        std::size_t got = 0;
        pollfd p{fds[0], POLLIN, 0};
        while (got < sizeof number - 1 && poll(&p, 1, 10000) > 0) {
            const ssize_t n = read(fds[0], number + got, sizeof number - 1 - got);
            if (n <= 0 || std::strchr(number, '\n'))
                break;
            got += std::size_t(n);
        }
        close(fds[0]);
        if (number[0])
            m_name = ":" + std::string(number, std::strcspn(number, "\n"));
        m_x = m_name.empty() ? nullptr : XOpenDisplay(m_name.c_str());
    }
    ~Xvfb()
    {
        if (m_x)
            XCloseDisplay(m_x);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Display* X() const { return m_x; }
    const std::string& Name() const { return m_name; }

    // The program's mapped top-level window of that size (any size when 0), with its place.
    std::optional<XWindowAttributes> TopWindow(int width, int height, Window* id = nullptr) const
    {
        Window root = DefaultRootWindow(m_x), parent, *children = nullptr;
        unsigned count = 0;
        std::optional<XWindowAttributes> found;
        if (!XQueryTree(m_x, root, &root, &parent, &children, &count))
            return found;
        for (unsigned i = count; i-- > 0 && !found;) {
            XWindowAttributes a;
            if (XGetWindowAttributes(m_x, children[i], &a) && a.map_state == IsViewable && !a.override_redirect &&
                (width == 0 || (a.width == width && a.height == height))) {
                found = a;
                if (id)
                    *id = children[i];
            }
        }
        if (children)
            XFree(children);
        return found;
    }
    // How many pixels of the screen's area have that colour.
    int Count(int left, int top, int width, int height, COLORREF colour) const
    {
        const unsigned long want = (unsigned long)(GetRValue(colour)) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
        return CountWhere(left, top, width, height, [&](unsigned long pixel) { return pixel == want; });
    }
    // Pixels of a strong red: text drawn smoothly in red has few of the exact colour.
    int CountReddish(int left, int top, int width, int height) const
    {
        return CountWhere(left, top, width, height, [](unsigned long pixel) {
            return (pixel >> 16 & 0xFF) > 180 && (pixel >> 8 & 0xFF) < 90 && (pixel & 0xFF) < 90;
        });
    }
    int CountWhere(int left, int top, int width, int height, const std::function<bool(unsigned long)>& wanted) const
    {
        XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), left, top, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image)
            return 0;
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += wanted(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return n;
    }
    void Click(int x, int y, int clicks = 1) const { XClickButtonAt(m_name, x, y, 1, clicks); }
    void Key(const char* key) const { XPressKey(m_name, key); }

private:
    pid_t m_pid = -1;
    std::string m_name;
    Display* m_x = nullptr;
};

// A fresh home and settings folder holding a user's settings (a nickname, the frame's place,
// the first-run questions answered). Its first start makes what a first run makes (the user
// module among them); a start after that is a returning user's.
class Home {
public:
    // Whose home it is: the user a program started in it runs as.
    enum class Owner { Runner, OrdinaryUser };

    explicit Home(const std::string& more, Owner owner = Owner::Runner)
    {
        m_path = (std::filesystem::temp_directory_path() / "kestrin-real-XXXXXX").string();
        if (!mkdtemp(m_path.data())) {
            m_path.clear();
            return;
        }
        std::filesystem::create_directories(m_path + "/config");
        char positions[256];
        std::snprintf(positions, sizeof positions,
                      "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Positions]\n\"Left\"=dword:%08x\n\"Top\"=dword:%08x\n"
                      "\"Width\"=dword:%08x\n\"Height\"=dword:%08x\n\n", 20u, 20u, unsigned(kFrameWidth), unsigned(kFrameHeight));
        std::ofstream(m_path + "/config/HKEY_CURRENT_USER.reg")
            << "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Nicknames]\n\"Name1\"=\"bencher\"\n\n"
            << positions
            << "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Never check for updates\"=dword:00000001\n"
               "\"Tip of the Day\"=dword:00000000\n"
               "\"Last Web check\"=dword:" << std::hex << unsigned(std::time(nullptr)) << std::dec << "\n\n"
            << "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\One-shot information]\n\"61234\"=dword:00000001\n"
               "\"61221\"=dword:00000001\n\n"
            << more;
        if (owner == Owner::OrdinaryUser && getuid() == 0) {
            m_user = kOrdinaryUser;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path))
                lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryUser);
            lchown(m_path.c_str(), kOrdinaryUser, kOrdinaryUser);
        }
    }
    ~Home()
    {
        if (!m_path.empty())
            std::filesystem::remove_all(m_path);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;
    const std::string& Path() const { return m_path; }
    // The user to run as, when not the runner.
    std::optional<uid_t> User() const { return m_user; }

private:
    std::string m_path;
    std::optional<uid_t> m_user;
};

// The program started in that home, on that X server.
class Program {
public:
    Program(const Xvfb& x, const Home& home)
    {
        const std::string& path = home.Path();
        started = Clock::now();
        m_pid = fork();
        if (m_pid == 0) {
            for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                                    "XDG_CONFIG_DIRS", "XDG_DATA_DIRS", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "WAYLAND_DISPLAY"})
                unsetenv(xdg);
            setenv("HOME", path.c_str(), 1);
            setenv("KESTRIN_HOME", path.c_str(), 1);
            setenv("KESTRIN_CONFIG_DIR", (path + "/config").c_str(), 1);
            setenv("KESTRIN_DISPLAY", "sdl", 1);
            setenv("KESTRIN_AUDIO", "null", 1);
            setenv("DISPLAY", x.Name().c_str(), 1);
            if (const std::optional<uid_t> user = home.User();
                user && (setgroups(0, nullptr) != 0 || setgid(gid_t(*user)) != 0 || setuid(*user) != 0))
                _exit(126);
            // Another build of the program may be named, to compare two builds in one minute.
            const char* other = getenv("KESTRIN_BENCH_PROGRAM");
            const char* program = other && *other ? other : KESTRIN_PROGRAM;
            if (access(program, X_OK) != 0)
                _exit(125);  // a build in a folder closed to the user (root's home)
            execl(program, "kestrin", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Program() { End(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // SIGTERM, and the time the program took to exit.
    double End()
    {
        if (m_pid <= 0)
            return 0;
        const auto start = Clock::now();
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    // The program's exit status when it has ended already (it could not start).
    std::optional<int> Ended()
    {
        int status = 0;
        if (m_pid <= 0 || waitpid(m_pid, &status, WNOHANG) != m_pid)
            return std::nullopt;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // "Rss" or "Pss" of the whole process, in MB.
    double MemoryMB(const char* field) const
    {
        std::ifstream rollup("/proc/" + std::to_string(m_pid) + "/smaps_rollup");
        for (std::string line; std::getline(rollup, line);)
            if (line.rfind(std::string(field) + ":", 0) == 0)
                return std::stod(line.substr(std::strlen(field) + 1)) / 1024.0;
        return 0;
    }

    Clock::time_point started;

private:
    pid_t m_pid = -1;
};

// The frame on the screen, painted: mapped at its size with the workspace's grey in it.
bool FramePainted(const Xvfb& x, int width, int height, XWindowAttributes* frame = nullptr)
{
    const std::optional<XWindowAttributes> a = x.TopWindow(width, height);
    if (!a)
        return false;
    if (frame)
        *frame = *a;
    return x.Count(a->x + width / 2 - 10, a->y + height / 2 - 10, 20, 20, GetSysColor(COLOR_APPWORKSPACE)) == 400;
}

// The button bar is made by the frame's start-up work, a timer tick after the frame first
// shows: until then the workspace's grey lies where the Connect button will be, and a click
// there lands on the bare frame.
bool ButtonBarPainted(const Xvfb& x, const XWindowAttributes& frame)
{
    return x.Count(frame.x + 8, frame.y + 26, 4, 4, GetSysColor(COLOR_APPWORKSPACE)) == 0;
}

// One start in that home, timed to the painted frame and to its button bar; then SIGTERM. Empty
// when the frame or its bar did not show.
struct StartTimes {
    double painted = 0, barred = 0, exit = 0;
};
std::optional<StartTimes> TimeOneStart(const Xvfb& x, const Home& home, std::string* failure)
{
    // A user starts the program on a machine at rest, not in the moment the last one's memory
    // is being given back.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Program program(x, home);
    StartTimes times;
    XWindowAttributes frame{};
    std::optional<int> ended;
    if (!WaitUntil(std::chrono::seconds(30), [&] {
            return FramePainted(x, kFrameWidth, kFrameHeight, &frame) || (ended = program.Ended()).has_value();
        }) ||
        ended) {
        *failure = !ended         ? "the frame did not show"
                   : *ended == 125 ? "the program cannot be run as user nobody: it is missing or in a folder closed to other users"
                                   : "the program ended with status " + std::to_string(*ended) + " before its frame showed";
        return std::nullopt;
    }
    times.painted = std::chrono::duration<double, std::milli>(Clock::now() - program.started).count();
    if (!WaitUntil(std::chrono::seconds(30), [&] { return ButtonBarPainted(x, frame); })) {
        *failure = "the button bar did not show";
        return std::nullopt;
    }
    times.barred = std::chrono::duration<double, std::milli>(Clock::now() - program.started).count();
    times.exit = program.End();
    // The next start begins on an empty screen.
    WaitUntil(std::chrono::seconds(10), [&] { return !x.TopWindow(kFrameWidth, kFrameHeight); });
    return times;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each round starts the program twice in a new home: a first run, then a returning user's start
// (the home as the first run left it); and, as root runs the bench, a returning start as root
// too. The kinds take turns, so a busy moment of the machine falls on all.
void BM_ExecToPaintedFrame(benchmark::State& state)
{
    Xvfb x;
    if (!x.X()) {
        state.SkipWithError("Xvfb (Debian package \"xvfb\") did not start");
        return;
    }
    std::string failure;
    const bool root = getuid() == 0;
    const Home rootHome("");
    if (root && !TimeOneStart(x, rootHome, &failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::vector<double> painted, barred, exits, firstPainted, rootPainted;
    for (auto _ : state) {
        const Home home("", Home::Owner::OrdinaryUser);
        const std::optional<StartTimes> first = TimeOneStart(x, home, &failure);
        const std::optional<StartTimes> again = first ? TimeOneStart(x, home, &failure) : std::nullopt;
        const std::optional<StartTimes> asRoot = again && root ? TimeOneStart(x, rootHome, &failure) : again;
        if (!asRoot) {
            state.SkipWithError(failure.c_str());
            return;
        }
        firstPainted.push_back(first->painted);
        painted.push_back(again->painted);
        barred.push_back(again->barred);
        exits.push_back(again->exit);
        rootPainted.push_back(asRoot->painted);
    }
    state.counters["median ms to painted frame"] = Median(painted);
    state.counters["median ms to button bar"] = Median(barred);
    state.counters["median ms SIGTERM to exit"] = Median(exits);
    state.counters["median ms to painted frame, first run"] = Median(firstPainted);
    if (root)
        state.counters["median ms to painted frame, as root"] = Median(rootPainted);
    state.counters["target ms"] = 100;
}

BENCHMARK(BM_ExecToPaintedFrame)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// A server on loopback that speaks only when told to; it reads what the client says.
class Server {
public:
    Server()
    {
        m_listener = ListenOnLoopback(port);
    }
    ~Server()
    {
        if (m_client >= 0)
            close(m_client);
        close(m_listener);
    }
    bool Accept()
    {
        pollfd p{m_listener, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0)
            return false;
        m_client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        return m_client >= 0;
    }
    // Sends everything, reading meanwhile so that neither side stalls.
    void Send(const std::string& data)
    {
        std::size_t sent = 0;
        while (sent < data.size()) {
            pollfd p{m_client, POLLIN | POLLOUT, 0};
            if (poll(&p, 1, 30000) <= 0)
                return;
            if (p.revents & POLLIN)
                Read();
            if (p.revents & POLLOUT) {
                const ssize_t put = send(m_client, data.data() + sent, std::min<std::size_t>(data.size() - sent, 262144),
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
                if (put > 0)
                    sent += std::size_t(put);
            }
        }
    }
    bool WaitFor(const std::string& text, int seconds = 120)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (m_heard.find(text) == std::string::npos) {
            if (Clock::now() > deadline)
                return false;
            pollfd p{m_client, POLLIN, 0};
            if (poll(&p, 1, 50) > 0 && !Read())
                return false;
        }
        m_heard.erase(0, m_heard.find(text) + text.size());
        return true;
    }
    // Every line before a PING has been handled once the client answers it.
    bool Sync()
    {
        const std::string token = "sync" + std::to_string(++m_token);
        Send("PING :" + token + "\r\n");
        return WaitFor(token);
    }

    uint16_t port = 0;

private:
    bool Read()
    {
        char buffer[65536];
        const ssize_t got = recv(m_client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0)
            m_heard.append(buffer, std::size_t(got));
        return got != 0;
    }

    int m_listener = -1, m_client = -1, m_token = 0;
    std::string m_heard;
};

std::string Flood(const std::string& channel, int count)
{
    std::string block;
    for (int i = 0; i < count; ++i)
        block += ":flooder" + std::to_string(i % 7) + "!f@flood.example PRIVMSG " + channel + " :line " + std::to_string(i) +
                 " of the flood, with some words to wrap and paint\r\n";
    return block;
}

void BM_TwentyChannelsInAMaximisedFrame(benchmark::State& state)
{
    Xvfb x;
    if (!x.X()) {
        state.SkipWithError("Xvfb (Debian package \"xvfb\") did not start");
        return;
    }
    Server server;
    char more[256];
    std::snprintf(more, sizeof more,
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=dword:%08x\n\n",
                  unsigned(server.port));
    for (auto _ : state) {
        const Home home(more);
        Program program(x, home);
        XWindowAttributes frame{};
        if (!WaitUntil(std::chrono::seconds(30), [&] { return FramePainted(x, kFrameWidth, kFrameHeight, &frame); })) {
            state.SkipWithError("the frame did not show");
            return;
        }
        if (!WaitUntil(std::chrono::seconds(30), [&] { return ButtonBarPainted(x, frame); })) {
            state.SkipWithError("the button bar did not show");
            return;
        }
        // The button bar's connect button, then the connect dialog's default button.
        x.Click(frame.x + 24, frame.y + 40);
        if (!WaitUntil(std::chrono::seconds(20), [&] {
                const std::optional<XWindowAttributes> top = x.TopWindow(0, 0);
                return top && top->width != kFrameWidth;
            })) {
            state.SkipWithError("the connect dialog did not open");
            return;
        }
        // The dialog takes the keyboard once it is active.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x.Key("Return");
        if (!server.Accept() || !server.WaitFor("USER")) {
            state.SkipWithError("the client did not connect");
            return;
        }
        // The connect dialog closes at 004; until then it keeps the frame's clicks.
        std::string welcome = ":flood.example 001 bencher :Welcome\r\n:flood.example 004 bencher flood.example bench o o\r\n"
                              ":flood.example 376 bencher :End of MOTD\r\n";
        std::vector<std::string> channels;
        for (int c = 1; c < 20; ++c)
            channels.push_back("#chan" + std::to_string(c));
        channels.push_back("#chan0");  // joined last: the window on show
        for (const std::string& c : channels)
            welcome += ":bencher!b@local JOIN " + c + "\r\n:flood.example 366 bencher " + c + " :End\r\n";
        server.Send(welcome);
        server.Sync();
        // Maximised as a user does it where no window manager runs: the frame's own maximise box.
        const RECT box = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, kFrameWidth, kFrameHeight).maxButton;
        x.Click(frame.x + (box.left + box.right) / 2, frame.y + (box.top + box.bottom) / 2);
        if (!WaitUntil(std::chrono::seconds(10), [&] {
                const std::optional<XWindowAttributes> top = x.TopWindow(0, 0);
                return top && top->width >= kScreenWidth;
            })) {
            state.SkipWithError("the frame was not maximised");
            return;
        }
        server.Sync();
        // Read at rest: for a second after drawing (kComposedImagesRestMs), a window keeps its
        // last composed image for the next compose, and the switch bar's buttons flash for a
        // moment after lines arrive.
        const auto atRest = std::chrono::seconds(3);
        std::this_thread::sleep_for(atRest);
        state.counters["RSS MB, 20 windows"] = program.MemoryMB("Rss");
        state.counters["PSS MB, 20 windows"] = program.MemoryMB("Pss");
        std::string fill;
        for (const std::string& c : channels)
            fill += Flood(c, 2000);
        server.Send(fill);
        server.Sync();
        std::this_thread::sleep_for(atRest);
        state.counters["RSS MB, full"] = program.MemoryMB("Rss");
        state.counters["PSS MB, full"] = program.MemoryMB("Pss");
        server.Send(fill);
        server.Sync();
        std::this_thread::sleep_for(atRest);
        state.counters["RSS MB, as much again"] = program.MemoryMB("Rss");
        state.counters["target MB"] = 40;

        // The flood into the shown channel; its last line is in red, looked for above the switch
        // bar, whose lag turns red while the server is slow to answer.
        const auto redShown = [&] { return x.CountReddish(0, 0, kScreenWidth, kScreenHeight - kSwitchBarRoom) > 50; };
        if (redShown()) {
            state.SkipWithError("red on the screen before the flood");
            return;
        }
        const int lines = 100000;
        const auto start = Clock::now();
        server.Send(Flood("#chan0", lines - 1) + ":flooder!f@flood.example PRIVMSG #chan0 :\x03" "04the last line of the flood\r\n");
        server.Sync();
        const bool red = WaitUntil(std::chrono::seconds(10), redShown);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!red)
            state.SkipWithError("the flood's last line is not on the screen");
        state.counters["flood lines/s, real frame"] = lines / seconds;
    }
}

BENCHMARK(BM_TwentyChannelsInAMaximisedFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
