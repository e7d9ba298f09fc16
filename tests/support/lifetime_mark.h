#pragma once

#include <QSet>

namespace kelza::test {

// A member that tells whether the value holding it still lives, read by its address only: a
// test takes the address while the value lives, and asks after a step that may have destroyed
// it (a reference handed to a callback that deletes the value's owner), reading no freed memory.
//
//   const test::LifetimeMark *mark = &row.mark;
//   model.setRows({});
//   QVERIFY(test::LifetimeMark::lives(mark));
//
// Marks compare equal, so a value keeps its defaulted comparison.
class LifetimeMark
{
public:
    LifetimeMark() { living().insert(this); }
    LifetimeMark(const LifetimeMark &)
        : LifetimeMark()
    { }
    LifetimeMark &operator=(const LifetimeMark &) { return *this; }
    ~LifetimeMark() { living().remove(this); }

    bool operator==(const LifetimeMark &) const { return true; }

    static bool lives(const LifetimeMark *mark) { return living().contains(mark); }

private:
    static QSet<const LifetimeMark *> &living()
    {
        static QSet<const LifetimeMark *> marks;
        return marks;
    }
};

} // namespace kelza::test
