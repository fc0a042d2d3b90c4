/*
 * Runs a Python web server as a child process for tests that fetch over HTTP. Start makes a
 * temporary folder and hands its www subfolder, a port and a log path to the script. Write, Remove
 * and SetModified change the files being served, and Requests reads back what the script logged.
 * They all work through that folder, so the file methods need Start first.
 */
#include "support/HttpServer.h"

#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <filesystem>
#include <sstream>

#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr auto kReadyLimit = std::chrono::seconds(15);

// argv: root folder, port, request log. Requests are logged before they are answered, each as
// its request line and header lines followed by an empty line.
const char* const kScript = R"(
import http.server, os, sys, threading
root, port, log = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lock = threading.Lock()

class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def do_GET(self):
        with lock, open(log, 'a') as out:
            out.write(self.requestline + '\n' + ''.join(f'{k}: {v}\n' for k, v in self.headers.items()) + '\n')
        path = self.translate_path(self.path)
        if os.path.exists(path + '.silent'):
            threading.Event().wait()
        if os.path.exists(path + '.raw'):
            with open(path + '.raw', 'rb') as raw:
                self.wfile.write(raw.read())
            return
        super().do_GET()

    def log_message(self, format, *args):
        pass

class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

Server(('127.0.0.1', port), Handler).serve_forever()
)";

}  // namespace

HttpServer::HttpServer() = default;

HttpServer::~HttpServer()
{
    Stop();
}

std::string HttpServer::Python()
{
    for (const char* path : {"/usr/bin/python3", "/usr/local/bin/python3"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

::testing::AssertionResult HttpServer::Start()
{
    const std::string python = Python();
    if (python.empty()) return ::testing::AssertionFailure() << "python3 is not installed";
    m_folder = std::make_unique<TempDir>();
    m_folder->MakeFolder("www");
    const ::testing::AssertionResult started = StartOnFreePort(
        "the web server",
        [&](uint16_t port) {
            return SpawnLogged({python, "-c", kScript, *m_folder / "www", std::to_string(port),
                                *m_folder / "requests.log"},
                               *m_folder / "server.log", m_pid);
        },
        [this] { return Log(); }, m_pid, m_port, kReadyLimit);
    if (started) return started;
    // Read before Stop, since Log returns an empty string once the folder is gone.
    const std::string log = Log();
    Stop();
    return ::testing::AssertionFailure() << started.message() << "\n--- web server log ---\n" << log;
}

void HttpServer::Stop()
{
    // The process ends before its folder is dropped, as it serves from it and logs into it.
    EndProcess(m_pid);
    m_folder.reset();
}

// Two suffixes steer the script. After a Write to "a.txt.raw", a GET of /a.txt receives those
// bytes as the entire reply, so they must include the status line and headers; if "a.txt.silent"
// exists, the request is never answered.
void HttpServer::Write(const std::string& path, const std::string& contents) const
{
    m_folder->Write("www/" + path, contents);
}

void HttpServer::Remove(const std::string& path) const
{
    std::filesystem::remove(*m_folder / ("www/" + path));
}

void HttpServer::SetModified(const std::string& path, time_t when) const
{
    // The script's handler sends the modification time as Last-Modified.
    const timeval times[2] = {{when, 0}, {when, 0}};
    utimes((*m_folder / ("www/" + path)).c_str(), times);
}

std::vector<std::string> HttpServer::Requests() const
{
    std::vector<std::string> requests;
    if (!m_folder) return requests;
    const std::string log = m_folder->Read("requests.log");
    for (size_t start = 0; start < log.size();) {
        size_t end = log.find("\n\n", start);
        // An entry whose closing empty line is not there yet is left out.
        if (end == std::string::npos) break;
        // Keeps the newline of the last header and skips the empty line: for "GET / HTTP/1.1" and
        // "Host: x", end is 22, 23 characters are kept and the next entry starts at 24.
        requests.push_back(log.substr(start, end + 1 - start));
        start = end + 2;
    }
    return requests;
}

std::string HttpServer::Log() const
{
    return m_folder ? m_folder->Read("server.log") : std::string();
}
