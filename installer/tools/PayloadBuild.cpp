// kestrin-payload OUTPUT PROGRAM [NAME SUB-FOLDER FILE]...
// (SUB-FOLDER "-" for the installation folder itself)
// Writes OUTPUT: the setup PROGRAM with the files appended as its payload. A name or
// sub-folder the setup program would refuse, or a directory it could not read, fails the
// build here rather than on the user's machine.
#include "PayloadWriter.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool ReadWhole(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return bool(in) || in.eof();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (argc - 3) % 3 != 0) {
        std::cerr << "usage: kestrin-payload OUTPUT PROGRAM [NAME SUB-FOLDER FILE]...\n";
        return 2;
    }
    const std::string output = argv[1];
    std::string program;
    if (!ReadWhole(argv[2], program)) {
        std::cerr << "kestrin-payload: cannot read " << argv[2] << "\n";
        return 1;
    }
    PayloadWriter writer(program);
    for (int i = 3; i < argc; i += 3) {
        std::string data;
        if (!ReadWhole(argv[i + 2], data)) {
            std::cerr << "kestrin-payload: cannot read " << argv[i + 2] << "\n";
            return 1;
        }
        const std::string folder = std::string(argv[i + 1]) == "-" ? "" : argv[i + 1];
        if (!writer.Add({argv[i], folder, data})) {
            std::cerr << "kestrin-payload: " << writer.Error() << "\n";
            return 1;
        }
    }
    std::string installer;
    if (!writer.Finish(installer)) {
        std::cerr << "kestrin-payload: " << writer.Error() << "\n";
        return 1;
    }
    const std::string temp = output + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(installer.data(), std::streamsize(installer.size()));
        if (!out.flush()) {
            std::cerr << "kestrin-payload: cannot write " << temp << "\n";
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (chmod(temp.c_str(), 0755) != 0 || std::rename(temp.c_str(), output.c_str()) != 0) {
        std::cerr << "kestrin-payload: cannot write " << output << "\n";
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
