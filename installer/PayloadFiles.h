// Extracts the payload's files: reads an entry's compressed bytes from the installer's own file
// and inflates them, in chunks, straight into a temporary file beside the target, which is
// synced and renamed over it once the stream is whole and checked. A failed or killed
// extraction leaves the old file or none, never a torn one.
#pragma once

#include "PayloadEntry.h"

#include "base/FolderHandle.h"

#include <string>
#include <vector>

class PayloadFiles {
public:
    explicit PayloadFiles(std::string programPath) : m_programPath(std::move(programPath)) {}

    // Reads the entry's compressed bytes into the buffer (the previous one is dropped first).
    bool ReadPayloadFile(const PayloadEntry& entry);
    // Inflates the buffer into the entry's file below the installation folder, whose
    // sub-folders are made and opened without following links. Programs get mode 0755, other
    // files 0644.
    bool InflatePayloadFile(const PayloadEntry& entry, const FolderHandle& installation);

    // Removes the temporary files that a killed extraction of the entry left beside its target.
    static void RemoveLeftovers(const PayloadEntry& entry, const FolderHandle& installation);
    // The files installed as programs.
    static bool IsProgram(const std::string& name);

    const std::string& Error() const { return m_error; }

private:
    bool Fail(std::string reason);
    // The entry's (non-empty) sub-folder, part by part.
    static bool OpenFolder(const PayloadEntry& entry, const FolderHandle& installation, FolderHandle& folder,
                           bool create);

    std::string m_programPath;
    std::vector<unsigned char> m_buffer;
    std::string m_error;
};
