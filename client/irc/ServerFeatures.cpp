#include "irc/ServerFeatures.h"

#include "irc/imServerNumeric.h"

ServerFeatures g_serverFeatures;

namespace {

// More than any server has; a longer list is no PREFIX we understand.
constexpr std::size_t kMostSigns = 16;
// NICKLEN values beyond what one line to the server can carry are nonsense.
constexpr int kLongestNick = 255;

}  // namespace

void ServerFeatures::Reset()
{
    m_modes = DefaultModes;
    m_signs = DefaultSigns;
    m_nickLength = DefaultNickLength;
}

void ServerFeatures::Read(const C_imServerNumeric& reply)
{
    if (reply.m_numeric != 5)
        return;
    // The tokens are the parameters after our nick; the trailing text is the server's remark.
    for (const CString& token : reply.m_replyParams)
        ReadToken(token);
}

void ServerFeatures::ReadToken(const CString& token)
{
    const std::string_view text = token.view();
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1);
    if (name == "PREFIX") {
        // "(qaohv)~&@%+": the modes in brackets, then their signs in the same order. An empty
        // value: the server gives members no signs.
        if (value.empty()) {
            m_modes.clear();
            m_signs.clear();
            return;
        }
        const std::size_t close = value.find(')');
        if (value[0] != '(' || close == std::string_view::npos)
            return;
        const std::string_view modes = value.substr(1, close - 1);
        const std::string_view signs = value.substr(close + 1);
        if (modes.size() != signs.size() || signs.size() > kMostSigns)
            return;
        m_modes = modes;
        m_signs = signs;
    } else if (name == "-PREFIX") {
        m_modes = DefaultModes;
        m_signs = DefaultSigns;
    } else if (name == "NICKLEN") {
        int length = 0;
        for (const char ch : value) {
            if (ch < '0' || ch > '9' || length > kLongestNick)
                return;
            length = length * 10 + (ch - '0');
        }
        if (length >= 1 && length <= kLongestNick)
            m_nickLength = length;
    } else if (name == "-NICKLEN") {
        m_nickLength = DefaultNickLength;
    }
}

ServerFeatures::Member ServerFeatures::SplitName(const CString& name) const
{
    Member member;
    const std::string_view text = name.view();
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const std::size_t sign = m_signs.find(text[at]);
        if (sign == std::string::npos)
            break;
        switch (m_modes[sign]) {
        case 'q':
        case 'a':
        case 'o':
            member.op = true;
            break;
        case 'h':
            member.halfop = true;
            break;
        case 'v':
            member.voice = true;
            break;
        default:
            break;
        }
    }
    member.nick = CString(text.substr(at));
    return member;
}
