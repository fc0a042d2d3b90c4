/*
 * Builds an installer image in memory. Add compresses each file onto m_out and notes name, folder
 * and packed size in m_list; Finish sets the base offset before that list and the length after it.
 * Finish then parses its own result with PayloadDirectory, so a change of format has to be made in
 * the reader as well.
 */
#include "PayloadWriter.h"

#include "PayloadDirectory.h"

#include <zlib.h>

std::string PayloadWriter::Compress(const std::string& data)
{
    // compress2 takes bound as the room there is and leaves in it the bytes used, which the resize
    // below needs.
    uLongf bound = compressBound(uLong(data.size()));
    std::string out(4 + bound, '\0');
    const uint32_t size = uint32_t(data.size());
    for (int i = 0; i < 4; ++i)
        out[std::size_t(i)] = char(size >> (8 * i));
    compress2(reinterpret_cast<Bytef*>(out.data() + 4), &bound, reinterpret_cast<const Bytef*>(data.data()),
              uLong(data.size()), 9);
    out.resize(4 + bound);
    return out;
}

bool PayloadWriter::Add(const File& file)
{
    if (!PayloadDirectory::IsPlainName(file.name)) {
        m_error = "\"" + file.name + "\" is not a plain name of at most 39 characters";
        return false;
    }
    if (!PayloadDirectory::IsPlainFolder(file.folder)) {
        m_error = "\"" + file.folder + "\" is not a plain sub-folder of at most 39 characters";
        return false;
    }
    if (file.data.size() > UINT32_MAX) {
        m_error = file.name + " is larger than 4 GB";
        return false;
    }
    // The first file fixes the base, before its bytes are appended; later offsets follow from the
    // sizes.
    if (!m_started) {
        m_base = m_out.size();
        m_started = true;
    }
    const std::string packed = Compress(file.data);
    m_out += packed;
    m_list += file.name + "\t" + file.folder + "\t" + std::to_string(packed.size()) + "\t";
    ++m_count;
    return true;
}

bool PayloadWriter::Finish(std::string& installer)
{
    if (!m_started)
        m_base = m_out.size();
    if (m_count > PayloadDirectory::kMaxEntries) {
        m_error = "more than " + std::to_string(PayloadDirectory::kMaxEntries) + " files";
        return false;
    }
    // The last tab makes the empty field that closes the list. With no files and a base of 5000
    // the directory is "5000\t\t9end".
    const std::string text = std::to_string(m_base) + "\t" + m_list + "\t";
    // D counts the text and "end" but not its own digits.
    const std::string d = std::to_string(text.size() + 3);
    const std::string directory = text + d + "end";
    if (directory.size() > PayloadDirectory::kMaxText) {
        m_error = "the directory is " + std::to_string(directory.size()) + " bytes, over 2047";
        return false;
    }
    installer = m_out + directory;
    // What the reader refuses is never written.
    PayloadDirectory check;
    const std::size_t take = std::min<std::size_t>(installer.size(), PayloadDirectory::kMaxText);
    if (!check.Parse(std::string_view(installer).substr(installer.size() - take), installer.size()) ||
        check.Entries().size() != m_count) {
        m_error = "the reader refuses the directory: " + check.Error();
        return false;
    }
    return true;
}
