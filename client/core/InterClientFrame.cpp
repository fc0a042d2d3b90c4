/*
 * Packs strings into a length-prefixed frame and splits a received body back into them.
 */
#include "core/InterClientFrame.h"

namespace InterClientFrame {

std::string Make(std::string_view type, const std::vector<CString>& fields)
{
    std::string body(type);
    for (const CString& field : fields) {
        body += field.str();
        body += '\0';
    }
    if (body.size() < std::size_t(MinLength) || body.size() > std::size_t(MaxLength))
        return {};
    std::string frame;
    // Low byte first, and the length leaves out these two bytes: "UInf" with the one field "ab" is
    // 7 bytes, so 07 00 leads.
    frame += char(body.size() & 0xFF);
    frame += char(body.size() >> 8);
    frame += body;
    return frame;
}

BOOL Split(std::string_view body, int count, std::vector<CString>& fields)
{
    fields.clear();
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t end = body.find('\0', at);
        if (end == std::string_view::npos)
            return FALSE;
        fields.emplace_back(body.substr(at, end - at));
        at = end + 1;
    }
    // With count 2, "a\0b\0" moves at to 2, then to 4, the size.
    return at == body.size();
}

}  // namespace InterClientFrame
