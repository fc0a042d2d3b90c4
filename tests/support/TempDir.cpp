/*
 * Creates a uniquely named folder, does file work on paths joined to it, and deletes the tree in
 * the destructor. MakeCurrent also moves the whole process into the folder, which the destructor
 * undoes before the removal.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>
#include <unistd.h>

TempDir::TempDir()
{
    // mkdtemp replaces the X's in place, so the string holds the real name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrin-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // Empty unless MakeCurrent ran, in which case the process leaves the folder before it is
    // deleted.
    if (!m_previousCurrent.empty() && chdir(m_previousCurrent.c_str()) != 0) {
        // Nothing sensible to do in a destructor; the folder is removed all the same.
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempDir::Write(const std::string& relative, const std::string& contents) const
{
    const std::filesystem::path path = *this / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    // A failed open ends here too, since it leaves the stream in a failed state.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string TempDir::Read(const std::string& relative) const
{
    std::ifstream in(*this / relative, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool TempDir::Exists(const std::string& relative) const
{
    std::error_code ignored;
    return std::filesystem::exists(*this / relative, ignored);
}

void TempDir::MakeFolder(const std::string& relative) const
{
    std::filesystem::create_directories(*this / relative);
}

std::vector<std::string> TempDir::List(const std::string& relative) const
{
    std::vector<std::string> names;
    // Lists direct entries, folders included, without descending. The order of iteration is
    // unspecified, hence the sort; a missing folder throws.
    for (const auto& entry : std::filesystem::directory_iterator(relative.empty() ? m_path : *this / relative))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void TempDir::MakeCurrent()
{
    // Recorded on the first call alone, so that a second call does not replace the original folder
    // with the temporary one.
    if (m_previousCurrent.empty()) m_previousCurrent = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
}
