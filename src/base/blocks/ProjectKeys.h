#pragma once

// The keys of a project file (.zvx, a JSON object), for every writer and reader: the
// project layer writes and reads the document, and a block reads its own object. Projects
// saved by every earlier version use these very keys: a key changed here cannot be read
// from them.
namespace ProjectKeys {

// The document.
namespace Document {
// The build that wrote the file, and its version; nothing reads them.
constexpr char commitHash[] = "commit_hash";
constexpr char studioVersion[] = "studio_version";
// The user's functions, each as its header block.
constexpr char functionHeaders[] = "functionHeaders";
// The stacks, each an array of its blocks in chain order.
constexpr char heads[] = "heads";
constexpr char variables[] = "variables";
} // namespace Document

// A block.
namespace BlockObject {
// The blocks in its slots, in slot order; only when it has slots.
constexpr char arguments[] = "Args";
constexpr char codeCall[] = "CodeCall";
// Only when it holds a text.
constexpr char lineEditText[] = "LineEditText";
constexpr char mainColor[] = "MainColor";
constexpr char objectType[] = "ObjectType";
// Only on the first block of a stack.
constexpr char positionX[] = "Position_x";
constexpr char positionY[] = "Position_y";
constexpr char signature[] = "SignatureString";
} // namespace BlockObject

// A variable.
namespace VariableObject {
constexpr char colour[] = "Color";
constexpr char name[] = "Name";
constexpr char type[] = "Type";
} // namespace VariableObject

} // namespace ProjectKeys
