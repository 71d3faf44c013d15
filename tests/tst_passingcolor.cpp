/*
 * Compares NearestPassingColor and UnreachableLevelMessage with fixed answers. The rows write
 * colors as hex codes; color() turns them into components for the call and code() turns the result
 * back, so a failure prints codes that can be read. One pair of functions covers the color that is
 * found, the other the levels that no color reaches, where a message and an empty result are
 * expected.
 */
#include "passingcolor.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Needed for ContrastLevel to be a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ContrastLevel)

namespace {
// "#FF3300" gives {255, 51, 0}. The code must have six digits, since a part that does not parse
// becomes 0.
RGBComponents color(const QString &code)
{
    return {code.mid(1, 2).toInt(nullptr, 16), code.mid(3, 2).toInt(nullptr, 16),
            code.mid(5, 2).toInt(nullptr, 16)};
}

QString code(const std::optional<RGBComponents> &color)
{
    return color ? RGBToHexText((*color)[0], (*color)[1], (*color)[2]) : u"none"_s;
}
} // namespace

// The nearest passing colors found by an exhaustive search written apart from this program.
class PassingColorTest : public QObject
{
    Q_OBJECT

private slots:
    void nearest_data();
    void nearest();
    void unreachableLevelsSayWhatIsReachable_data();
    void unreachableLevelsSayWhatIsReachable();
};

void PassingColorTest::nearest_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("other");
    QTest::addColumn<ContrastLevel>("level");
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<QString>("nearest");

    // #777777 on white gives about 4.48:1, just short of 4.5:1, and one step darker gives about
    // 4.54:1.
    QTest::newRow("a gray to the lightest gray that passes AA")
        << u"#777777"_s << u"#FFFFFF"_s << Level4_5 << false << u"#767676"_s;
    QTest::newRow("web-safe: the nearest web-safe gray")
        << u"#777777"_s << u"#FFFFFF"_s << Level4_5 << true << u"#666666"_s;
    QTest::newRow("a gray for 7:1 on white")
        << u"#777777"_s << u"#FFFFFF"_s << Level7 << false << u"#595959"_s;
    QTest::newRow("red keeps its hue")
        << u"#FF0000"_s << u"#FFFFFF"_s << Level4_5 << false << u"#EE0000"_s;
    // White on this gray gives about 3.95:1, so lighter grays could pass as well; the row fixes
    // the side chosen, from 128 down to 55.
    QTest::newRow("a gray on itself goes darker for 3:1")
        << u"#808080"_s << u"#808080"_s << Level3 << false << u"#373737"_s;
    QTest::newRow("a blue against orange red")
        << u"#336699"_s << u"#FF3300"_s << Level4_5 << false << u"#001C4C"_s;
    QTest::newRow("already there: nothing changes")
        << u"#000000"_s << u"#FFFFFF"_s << Level7 << false << u"#000000"_s;
    // The web-safe limit applies to a replacement, not to a color that already passes.
    QTest::newRow("already there in web-safe mode, though not web-safe")
        << u"#010101"_s << u"#FFFFFF"_s << Level7 << true << u"#010101"_s;
    // Found by trying every color against every passing web-safe one: #996633 lies 1e-9 nearer
    // than #666633, so near that the two count as equally near, and the smaller code wins.
    QTest::newRow("a tie goes to the smaller code")
        << u"#E4DAB6"_s << u"#D7D7E9"_s << Level3 << true << u"#666633"_s;
    QTest::newRow("unreachable") << u"#FF3300"_s << u"#336699"_s << Level7 << false << u"none"_s;
}

void PassingColorTest::nearest()
{
    QFETCH(QString, chosen);
    QFETCH(QString, other);
    QFETCH(ContrastLevel, level);
    QFETCH(bool, webSafe);
    QFETCH(QString, nearest);

    const std::optional<RGBComponents> found =
        NearestPassingColor(color(chosen), color(other), level, webSafe);
    QCOMPARE(code(found), nearest);
    // An empty result must not be dereferenced. A color that was found is also measured, apart
    // from the expected code.
    if (found)
        QVERIFY(ReachesLevel(*found, color(other), level));
}

void PassingColorTest::unreachableLevelsSayWhatIsReachable_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<ContrastLevel>("level");
    QTest::addColumn<QString>("message");

    // The ratio is cut to two decimals, not rounded: white against #336699 gives 1.05 / 0.17506,
    // about 5.998, and the message says 5.99.
    QTest::newRow("white is the most")
        << u"#336699"_s << Level7
        << u"No color reaches 7:1 against #336699: the most is 5.99:1, with #FFFFFF."_s;
    QTest::newRow("black is the most")
        << u"#FF3300"_s << Level7
        << u"No color reaches 7:1 against #FF3300: the most is 5.72:1, with #000000."_s;
    // 3:1 and 4.5:1 are always in reach: one of black and white gives at least 4.58:1.
}

void PassingColorTest::unreachableLevelsSayWhatIsReachable()
{
    QFETCH(QString, other);
    QFETCH(ContrastLevel, level);
    QFETCH(QString, message);

    QCOMPARE(UnreachableLevelMessage(color(other), level), message);
    // The chosen color does not matter here: if no color reaches the level, neither does a
    // web-safe one, so both modes must come back empty.
    for (bool webSafe : {false, true})
        QCOMPARE(NearestPassingColor(color(u"#123456"_s), color(other), level, webSafe),
                 std::nullopt);
}

QTEST_GUILESS_MAIN(PassingColorTest)
#include "tst_passingcolor.moc"
