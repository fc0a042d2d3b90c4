/*
 * Copies, stores and runs the trees of compiled script functions. Load and Save walk a tree depth
 * first, each node before its children, and must agree on the order of the fields. Loading checks
 * every node against the grammar, so that the interpreter can rely on the shape of what it is
 * given. Evaluate and GetParameterSignature each build an Interpreter for the one call.
 */
#include "script/ParseTree.h"

#include "core/Utilities.h"
#include "script/Interpreter.h"
#include "script/ScriptGrammar.h"

namespace {

const char* const kCorrupt = "Loading module file failed because it is corrupt (not a valid module file).";

// The smallest file form of a tree: five integers and the text's length.
constexpr ULONGLONG kSmallestTree = 24;

}  // namespace

// Deep copy: each child is cloned through the copy constructor, which comes back here. The notes
// start empty because they hold pointers, such as the lone statement of a block, that belong to
// the other tree.
ParseTree& ParseTree::operator=(const ParseTree& other)
{
    if (this != &other) {
        std::vector<std::unique_ptr<ParseTree>> copy;
        copy.reserve(other.children.size());
        for (const auto& child : other.children)
            copy.push_back(std::make_unique<ParseTree>(*child));
        children = std::move(copy);
        rule = other.rule;
        place = other.place;
        index = other.index;
        text = other.text;
        number = other.number;
        notes = RunNotes();
    }
    return *this;
}

void ParseTree::Load(CFile& file)
{
    // Loaded aside and moved in at the end, so a throw part way leaves this node as it was.
    ParseTree loaded;
    loaded.Load(file, 1);
    *this = std::move(loaded);
}

void ParseTree::Load(CFile& file, int depth)
{
    // The root counts as depth 1, so a chain of 4000 nodes loads and the 4001st throws.
    if (depth > kMaxTreeDepth)
        throw CString(kCorrupt);
    rule = ReadPackedInt(file);
    number = ReadPackedInt(file);
    place = ReadPackedInt(file);
    index = ReadPackedInt(file);
    ReadPackedString(file, text);
    int count = ReadPackedCount(file, kSmallestTree);
    // Null for a rule number outside the grammar; otherwise one entry per child, so its size is
    // the only count accepted.
    const std::vector<int>* shape = ScriptGrammar::ChildShape(rule);
    if (shape == nullptr || size_t(count) != shape->size())
        throw CString(kCorrupt);
    children.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto child = std::make_unique<ParseTree>();
        child->Load(file, depth + 1);
        // The interpreter relies on each child being the non-terminal its rule names.
        if (ScriptGrammar::RuleLeftSide(child->rule) != (*shape)[size_t(i)])
            throw CString(kCorrupt);
        children.push_back(std::move(child));
    }
}

void ParseTree::Save(CFile& file) const
{
    WritePackedInt(file, rule);
    WritePackedInt(file, number);
    WritePackedInt(file, place);
    WritePackedInt(file, index);
    WritePackedString(file, text);
    WritePackedInt(file, GetChildCount());
    for (const auto& child : children)
        child->Save(file);
}

void ParseTree::Evaluate(const ScriptContext& context, EvalResult& result, COutputBuffer* output) const
{
    Interpreter interpreter(context, output);
    if (interpreter.Run(*this, result))
        throw CVariable(interpreter.Returned());
}

CString ParseTree::GetParameterSignature(const ScriptContext& context, COutputBuffer* output) const
{
    Interpreter interpreter(context, output);
    return interpreter.ParameterSignature(*this);
}
