// Running commands as scripts call them (one typed value holding the arguments) and as typed lines
// are split, each with a result value of its own, and reading the value back as text.
#pragma once

#include "commands/CommandProcessor.h"
#include "script/Variable.h"
#include "windows/OutputBuffer.h"

#include <string>
#include <variant>
#include <vector>

// Keeps the plain text of every line written to it.
class RecordingSink : public COutputBuffer {
public:
    void Write(CellText line) override { lines.push_back(line.GetPlainText().c_str()); }
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;
using Arg = std::variant<int, std::string>;

// A value as the tests read it: "s:abc", "i:-1", "as:[a||b]", components joined by blanks; ""
// for a value without components.
inline std::string Describe(const CVariable& value)
{
    if (value.IsText())
        return "text:" + value.GetText().str();
    std::string out;
    for (int i = 0; i < value.GetCount(); ++i) {
        const VariableComponent& c = value.GetComponent(i);
        if (i > 0)
            out += " ";
        switch (c.kind) {
        case kindString:
            out += "s:" + c.str.str();
            break;
        case kindInteger:
            out += "i:" + std::to_string(c.num);
            break;
        case kindStringArray:
            out += "as:[";
            for (int k = 0; k < c.strs.GetCount(); ++k)
                out += (k > 0 ? "|" : "") + c.strs.GetAt(k).str();
            out += "]";
            break;
        default:
            out += "kind " + std::to_string(c.kind);
        }
    }
    return out;
}

// What a command answered and what it showed.
struct Answer {
    std::string value;
    Lines shown;
};

class ScriptCaller {
public:
    explicit ScriptCaller(CommandProcessor& processor) : m_processor(processor) {}

    Answer Call(const char* word, const std::vector<Arg>& args, const char* channel = "")
    {
        CVariable words[2];
        for (const Arg& arg : args) {
            if (std::holds_alternative<int>(arg))
                words[0].AddInteger(std::get<int>(arg));
            else
                words[0].AddString(CString(std::get<std::string>(arg)));
        }
        words[1].SetText("");
        return Dispatch(word, words, channel);
    }

    // The line split as the processor splits it, dispatched with a result value.
    Answer Typed(const std::string& line, const char* channel = "")
    {
        std::vector<CVariable> words = CommandProcessor::SplitWords(CString(line));
        CString word = words[0].GetText().Mid(1);
        word.TrimRight(' ');
        return Dispatch(word, words.data() + 1, channel);
    }

    // What the processor itself shows for the line.
    Lines Shown(const std::string& line, const char* channel = "")
    {
        RecordingSink sink;
        m_processor.ProcessLine(CString(line), channel, "", &sink);
        return sink.lines;
    }

private:
    Answer Dispatch(const CString& word, CVariable* words, const char* channel)
    {
        RecordingSink sink;
        CVariable result;
        m_processor.Dispatch(word, words, channel, "", &sink, &result);
        return {Describe(result), sink.lines};
    }

    CommandProcessor& m_processor;
};
