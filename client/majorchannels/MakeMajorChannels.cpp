// Builds "MajorChannels.dat", the category file shipped beside the program, from a readable
// source and 48 by 48 pictures (binary PPM). Usage: make_major_channels SOURCE OUTPUT
//
// Source lines (blank lines and lines starting with "#" apart):
//   picture NAME FILE                 a picture, FILE relative to the source's folder
//   root NAME | PICTURE               the tree's root (kept in the file, not shown)
//   category NAME | PICTURE
//   subcategory NAME | PICTURE
//   channel #NAME | PICTURE | DESCRIPTION
// Subcategories belong to the category above them, channels to the subcategory above them.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ReadPicture refuses any other size, so each picture takes a fixed 40 + 48 * 48 * 3 = 6952 bytes
// in the output.
constexpr int kSide = 48;
constexpr std::size_t kNameBytes = 40;
constexpr std::size_t kMaxField = 255;

// One level of the tree, its children held by value in source order. Only channels carry a
// description, and main gives them no children.
struct Node {
    std::string name, picture, description;
    std::vector<Node> children;
};

// Does not return, so callers go on without an else and may rely on the condition they have just
// tested.
[[noreturn]] void Fail(const std::string& where, const std::string& why)
{
    std::cerr << "make_major_channels: " << where << ": " << why << "\n";
    std::exit(1);
}

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Empty parts are kept, so n bars give n + 1 parts: "#a | p |" gives "#a", "p" and "". A channel
// may thus have an empty description, but its second bar must be there.
std::vector<std::string> Split(const std::string& s)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto bar = s.find('|', start);
        parts.push_back(Trim(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

// The file's fields end with "\" or "}" and hold at most 255 bytes.
void CheckField(const std::string& where, const std::string& text, bool description)
{
    if (text.size() > kMaxField)
        Fail(where, "more than 255 bytes: " + text);
    // Only the character that ends the field is refused: a description may hold "\" and a name may
    // hold "}".
    if (text.find(description ? '}' : '\\') != std::string::npos)
        Fail(where, "a character the file cannot hold: " + text);
}

std::string ReadPicture(const std::string& where, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    // The maximum value must be 255, as that is what makes each sample one byte. A comment inside
    // the PPM header makes the number reads fail, so such a picture is refused too.
    if (!(in >> magic >> width >> height >> maxval) || magic != "P6" || width != kSide || height != kSide
        || maxval != 255)
        Fail(where, path + " is not a 48 by 48 binary PPM with 8-bit samples");
    // Exactly one whitespace byte parts the header from the samples. Skipping whitespace in
    // general could swallow first samples that happen to have the value of a blank or a line end.
    in.get();
    std::string pixels(kSide * kSide * 3, '\0');
    if (!in.read(pixels.data(), std::streamsize(pixels.size())))
        Fail(where, path + " is short");
    return pixels;  // red, green, blue: the order the file keeps
}

void WriteNode(std::ostream& out, const Node& node)
{
    out << '{' << node.name << '\\' << node.picture << '\\';
    // The "#" alone marks a leaf here, which works because main lets channel names, and no others,
    // begin with it. Channel "#a" with picture p and description d becomes {#a\p\d} on one line,
    // while other nodes put their children between the braces.
    if (!node.name.empty() && node.name[0] == '#') {
        out << node.description << "}\r\n";
        return;
    }
    out << "\r\n";
    for (const Node& child : node.children)
        WriteNode(out, child);
    out << "}\r\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_major_channels SOURCE OUTPUT\n";
        return 2;
    }
    const std::string source = argv[1];
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the folder is empty and
    // pictures are sought in the current directory. "data/list.txt" gives "data/".
    const std::string folder = source.substr(0, source.find_last_of('/') + 1);
    std::ifstream in(source);
    if (!in)
        Fail(source, "cannot be read");
    std::vector<std::pair<std::string, std::string>> pictures;
    Node root;
    bool haveRoot = false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = source + ":" + std::to_string(number);
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        const auto blank = line.find(' ');
        const std::string kind = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? std::string() : Trim(line.substr(blank));
        if (kind == "picture") {
            std::istringstream words(rest);
            std::string name, file;
            if (!(words >> name >> file))
                Fail(where, "a picture needs a name and a file");
            // The name and the "\" after it share the 40-byte field, so 39 bytes is the longest
            // name that fits.
            if (name.size() >= kNameBytes || name.find('\\') != std::string::npos)
                Fail(where, "a picture name must be shorter than 40 bytes, without \"\\\"");
            pictures.emplace_back(name, ReadPicture(where, folder + file));
            continue;
        }
        const std::vector<std::string> parts = Split(rest);
        const bool channel = kind == "channel";
        // An extra bar also fails here, so no field, a description included, can contain "|".
        if (parts.size() != (channel ? 3u : 2u) || parts[0].empty())
            Fail(where, "expected NAME | PICTURE" + std::string(channel ? " | DESCRIPTION" : ""));
        Node node{parts[0], parts[1], channel ? parts[2] : std::string(), {}};
        CheckField(where, node.name, false);
        CheckField(where, node.picture, false);
        CheckField(where, node.description, true);
        if (channel != (node.name[0] == '#'))
            Fail(where, "channel names, and only they, begin with \"#\"");
        // Only pictures read so far are searched, so a picture line has to come before the first
        // line that uses it. An empty picture name matches none and fails as well.
        bool known = false;
        for (const auto& picture : pictures)
            known = known || picture.first == node.picture;
        if (!known)
            Fail(where, "no picture named " + node.picture);
        // Only the name and picture are set, so the root line may come after categories without
        // losing them; a second root line replaces the first one's values.
        if (kind == "root") {
            root.name = node.name;
            root.picture = node.picture;
            haveRoot = true;
        } else if (kind == "category") {
            root.children.push_back(node);
        } else if (kind == "subcategory") {
            if (root.children.empty())
                Fail(where, "a subcategory before any category");
            root.children.back().children.push_back(node);
        } else if (channel) {
            if (root.children.empty() || root.children.back().children.empty())
                Fail(where, "a channel before any subcategory");
            root.children.back().children.back().children.push_back(node);
        } else {
            Fail(where, "unknown kind of line: " + kind);
        }
    }
    if (!haveRoot)
        Fail(source, "no root line");

    // The whole output is built in memory first, so an error in the source ends the program before
    // any file is written.
    std::ostringstream out;
    for (const auto& [name, pixels] : pictures) {
        std::string record = name + '\\';
        // Pads the name and its "\" with NULs to the full field: a 5-byte name is followed by "\"
        // and 34 NULs.
        record.resize(kNameBytes, '\0');
        out << record << pixels;
    }
    // A record with an empty name and no pixels ends the picture list. It cannot be mistaken for a
    // picture, since names read from the source have at least one character.
    std::string end(1, '\\');
    end.resize(kNameBytes, '\0');
    out << end;
    WriteNode(out, root);

    // The bytes go to a temporary name first, so a failed write leaves an existing output file as
    // it was.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    std::ofstream file(temporary, std::ios::binary);
    const std::string bytes = out.str();
    // Closing flushes what is still buffered, and the stream is tested after that, so a write that
    // fails only at the flush is caught too.
    if (!file.write(bytes.data(), std::streamsize(bytes.size())) || !(file.close(), file))
        Fail(temporary, "cannot be written");
    if (std::rename(temporary.c_str(), argv[2]) != 0)
        Fail(argv[2], "cannot be replaced");
    return 0;
}
