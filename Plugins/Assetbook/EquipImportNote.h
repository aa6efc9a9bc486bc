#pragma once
// The data import replaces eq.dat and never eqinfo.dat, so after an import the two list files
// usually disagree, and the list then holds the control numbers and procedures alone. A pair can
// disagree for other reasons too: a save of the list stopped between its two renames, a file put
// back by hand. Content cannot tell these apart, and only the import's hand-over may drop the old
// descriptions; any other disagreeing pair holds texts the list cannot show. So the import leaves a
// note beside the eq.dat it writes, in the same set of files, naming the bytes it wrote:
//
//     eq.dat.import    size <bytes of eq.dat>          (CR LF line ends)
//                      sha256 <64 lower-case hex digits>
//
// The pair counts as the import's hand-over only while eq.dat holds exactly those bytes. A note that
// is missing, damaged, or names other bytes (eq.dat edited or saved since) counts as "not the
// import's". A save of the list as a pair removes the note: the files then agree, and a note left
// behind could later vouch for a pair that a stopped save mixed.

#include <string>
#include <string_view>

namespace kv {
class FileSetWriter;
}

// The note's path beside eq.dat.
std::string importNotePath(const std::string &eqPath);

// The note's content for eq.dat bytes.
std::string importNoteText(std::string_view eqBytes);

// Adds eq.dat with its bytes and the note that names them to the import's set (eq.dat first, so a
// stop between the two renames leaves a note that does not match). False when either write failed.
bool addImportedEqFile(kv::FileSetWriter &files, const std::string &eqPath, std::string_view eqBytes);

// Whether eq.dat holds exactly the bytes its note names. Both are read only as regular files, and
// no further than the note's own size and the size it names.
bool isImportedEqFile(const std::string &eqPath);

// Removes the note, once the list was saved as a pair. A note that cannot be removed is left; it
// matters only while the pair disagrees.
void removeImportNote(const std::string &eqPath);
