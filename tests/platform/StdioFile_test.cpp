/*
 * Checks line reading and writing on real files in a temporary folder that the fixture makes
 * current, so bare names land there. Reading tests go through one helper that writes the bytes and
 * collects the lines until the end; writing tests compare the bytes left on disk. A file has to be
 * closed before its contents are read back through the folder, as writes may still be buffered.
 * Failures are checked both as thrown exceptions and as a false result with a filled-in error.
 */
#include "base/StdioFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StdioFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir.MakeCurrent(); }

    // Reads until ReadString returns false, then checks that the failing call emptied the line, so
    // the text of the last line is not left behind to be taken twice.
    std::vector<std::string> Lines(const std::string& contents)
    {
        dir.Write("in.txt", contents);
        CStdioFile file("in.txt", CFile::modeRead | CFile::typeText);
        std::vector<std::string> lines;
        CString line;
        while (file.ReadString(line)) lines.push_back(line.str());
        EXPECT_TRUE(line.IsEmpty());
        EXPECT_FALSE(file.ReadString(line));  // stays at the end
        return lines;
    }

    TempDir dir;
};

using LineList = std::vector<std::string>;

}  // namespace

TEST_F(StdioFileTest, ReadStringStripsLfAndCrLf)
{
    // A line end at the end of the text adds no empty line after it, while a last line without one
    // still counts. The zero-byte case gives its length, 4, because a plain literal would stop at
    // the zero.
    struct Case { std::string contents; LineList want; } cases[] = {
        {"a\nb\r\nc", {"a", "b", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"\n\r\n", {"", ""}},
        {"", {}},
        {"x\ry\n", {"x\ry"}},               // a lone CR is text
        {"end\r", {"end\r"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.contents), c.want) << "contents: " << c.contents;
}

TEST_F(StdioFileTest, ReadStringTakesLongLinesWhole)
{
    // Far longer than a usual read buffer, so the line has to be put together from several reads
    // and the CR LF still stripped at its end.
    const std::string longLine(200000, 'q');
    EXPECT_EQ(Lines(longLine + "\r\nshort\n"), (LineList{longLine, "short"}));
}

TEST_F(StdioFileTest, WriteStringWritesLineEndsAsGiven)
{
    {
        CStdioFile file("out.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("one\ntwo\r\n");
        file.WriteString("");
        file.WriteString(nullptr);
        // "one\ntwo\r\n" is 3 + 1 + 3 + 2 = 9 bytes; the empty and null strings add nothing.
        EXPECT_EQ(file.GetLength(), 9u);  // counts what is still buffered
        file.WriteString("three");
    }
    // The block above has ended, so the destructor has closed the file and "three" is on disk.
    EXPECT_EQ(dir.Read("out.txt"), "one\ntwo\r\nthree");
}

TEST_F(StdioFileTest, ReadingAndWritingMixInOneFile)
{
    dir.Write("mix.txt", "first\nsecond\n");
    // The file was written as mix.txt, so opening it in upper case relies on names matching
    // regardless of case.
    CStdioFile file("MIX.TXT", CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "first");
    // "first\n" is 6 bytes: the position follows the lines handed out, however much was read
    // ahead. The write below starts there and, at 7 bytes, covers "second\n" exactly.
    EXPECT_EQ(file.GetPosition(), 6u);
    file.WriteString("SECOND\n");
    file.SeekToBegin();
    ASSERT_TRUE(file.ReadString(line));
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "SECOND");
    file.SeekToEnd();
    file.WriteString("third\n");
    file.Close();
    EXPECT_EQ(dir.Read("mix.txt"), "first\nSECOND\nthird\n");
}

TEST_F(StdioFileTest, OpenFailureThrowsOrReturnsFalse)
{
    // The exception is caught by pointer and kept past the handler, so the test owns it and has to
    // call Delete.
    CFileException* caught = nullptr;
    try {
        CStdioFile file("missing.txt", CFile::modeRead);
    } catch (CFileException* e) {
        caught = e;
    }
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->m_cause, CFileException::fileNotFound);
    caught->Delete();

    CStdioFile file;
    CFileException error;
    // With an error object passed in, Open returns false and fills it instead of throwing. Here
    // the folder is missing, hence badPath rather than fileNotFound.
    EXPECT_FALSE(file.Open("missing\\x.txt", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    EXPECT_EQ(file.m_pStream, nullptr);
    CString line;
    try {
        file.ReadString(line);
        ADD_FAILURE() << "reading a closed file did not throw";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::invalidFile);
        e->Delete();
    }
}

TEST_F(StdioFileTest, ReopeningClosesTheFirstFile)
{
    dir.Write("a.txt", "A\n");
    dir.Write("b.txt", "B\n");
    CStdioFile file("a.txt", CFile::modeRead);
    // Opening again on an object that already holds a file must succeed, and later reads must come
    // from the new one.
    ASSERT_TRUE(file.Open("b.txt", CFile::modeRead));
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "B");
}
