#pragma once
// One name test as dispatchers, hand-back blocks and companion cases list them. The three
// kinds follow the lookup rules: a plain test takes a target that begins with the listed name
// (or, with the set's exact comparison on, equals it), an exact test takes only the name
// itself, and a stem test looks at the characters from a 1-based position. Case is ignored
// throughout, so literals may be written as the lists always wrote them.

#include <QString>

namespace forms {

struct NameTest {
    enum class Kind { Plain, Exact, Stem };

    Kind kind = Kind::Plain;
    QString literal;
    int position = 1; // stems only

    bool matches(const QString& target, bool exactComparison) const;
    // "`rm3det.mat1` [exact]", "\"unit\" at 2": how the test reads in a checker's message.
    QString describe() const;

    friend bool operator==(const NameTest&, const NameTest&) = default;
};

inline NameTest plain(const QString& name) { return {NameTest::Kind::Plain, name, 1}; }
inline NameTest exact(const QString& name) { return {NameTest::Kind::Exact, name, 1}; }
inline NameTest stem(const QString& stem, int position) { return {NameTest::Kind::Stem, stem, position}; }

// Whether every target that `later` takes is already taken by `earlier` while exact
// comparison is off (the setting at start-up), so that `later` can never decide.
bool shadows(const NameTest& earlier, const NameTest& later);

} // namespace forms
