#pragma once
// KORDEL4, the citation phase: its questions, the citation pages into
// citing.dbf and cited.dbf, the search links list2.txt and the counts.

namespace tables {
class Engine;
}
namespace console {
class Console;
}

namespace citations {

struct GivenCitationAnswers;

// The whole citation phase, entered after a phase reset: the questions, the
// conversion and page loop of q<N>.htm, list2.txt, data.dbf deleted, the
// count pass; it ends with a phase reset. The answers given replace their
// questions.
void kordel4(tables::Engine& engine, console::Console& console);
void kordel4(tables::Engine& engine, console::Console& console, const GivenCitationAnswers& given);
// Writes into every ti.dbf record's tc the count of its first citing row
// (index patnr.ntx on citing.dbf), or 0.
void citation_count_pass(tables::Engine& engine);

}  // namespace citations
