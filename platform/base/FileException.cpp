/*
 * Sorts last-error codes into CFileException causes and words each cause as an English sentence
 * that names the file. Several codes share a cause, so the step cannot be reversed; CFile
 * therefore stores the code in the exception beside the cause. The sentence depends on the cause
 * and the name alone, so codes with the same cause read alike.
 */
#include "base/FileException.h"

#include "base/LastError.h"

int CFileException::OsErrorToCause(LONG osError)
{
    switch (DWORD(osError)) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    // An existing file counts as denied access too, so a failed modeCreateNew gives this cause;
    // the stored code tells the two apart.
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_IO_DEVICE: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    }
    // Codes without a case end here, and GetErrorMessage words them with its default sentence.
    return genericException;
}

CString CFileException::GetErrorMessage() const
{
    // Without a name the sentence still reads whole: "Access to an unnamed file was denied."
    const CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : "\"" + m_strFileName + "\"";
    CString text;
    switch (m_cause) {
    case none: text = "No error occurred with " + name + "."; break;
    case fileNotFound: text = "Cannot find the file " + name + "."; break;
    case badPath: text = "The path of " + name + " is not valid or part of it does not exist."; break;
    case tooManyOpenFiles: text = "Cannot open " + name + ": too many files are open."; break;
    case accessDenied: text = "Access to " + name + " was denied."; break;
    case invalidFile: text = "The file " + name + " is not open."; break;
    case removeCurrentDir: text = "Cannot remove " + name + ": it is the current folder."; break;
    case directoryFull: text = "Cannot create " + name + ": the folder is full."; break;
    case badSeek: text = "Cannot move to that position in " + name + "."; break;
    case hardIO: text = "A device error occurred while using " + name + "."; break;
    case sharingViolation: text = name + " is in use."; break;
    case lockViolation: text = "Part of " + name + " is locked."; break;
    case diskFull: text = "The disk is full: cannot write " + name + "."; break;
    case endOfFile: text = "Tried to read past the end of " + name + "."; break;
    default: text = "An error occurred while using " + name + "."; break;
    }
    return text;
}
