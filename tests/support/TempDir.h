// A fresh, empty folder for a test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // The folder's path joined with a relative name ("a/b.txt").
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes a file (making its folders); reads one back ("" when missing).
    void Write(const std::string& relative, const std::string& contents) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void MakeFolder(const std::string& relative) const;
    // The names in a folder ("" for the folder itself), sorted.
    std::vector<std::string> List(const std::string& relative = "") const;

    // Makes the folder the current one until the TempDir goes.
    void MakeCurrent();

private:
    std::string m_path;
    std::string m_previousCurrent;
};
