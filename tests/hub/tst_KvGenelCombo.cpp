// Combo and pick-list fillers of the general component on real Firebird databases, through
// both data-access packs.
#include "KvDataSetModel.h"
#include "KvFirebird.h"
#include "KvGenelU.h"
#include "KvLangComboBox.h"
#include "KvWidgetTestSupport.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLayout>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {
// Collects the item texts in index order, so a whole combo can be checked against an expected list
// in one QCOMPARE.
QStringList itemsOf(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// Inserts the rows out of order (KG, LT, AD). Only the ORDER BY in Select makes the items come out
// as Adet, Kilogram, Litre with the codes AD, KG, LT. Both test databases are built from this
// list.
const QStringList Schema{
    QStringLiteral("CREATE TABLE BIRIM (KOD VARCHAR(5) NOT NULL PRIMARY KEY, AD VARCHAR(20))"),
    QStringLiteral("INSERT INTO BIRIM VALUES ('KG', 'Kilogram')"),
    QStringLiteral("INSERT INTO BIRIM VALUES ('LT', 'Litre')"),
    QStringLiteral("INSERT INTO BIRIM VALUES ('AD', 'Adet')"),
};
// The first column is the text shown and the second is the code. Every two-column expectation
// below depends on this order.
const QString Select = QStringLiteral("SELECT AD, KOD FROM BIRIM ORDER BY AD");
} // namespace

// Runs each filler against two Firebird databases, one per data-access pack. All tests share one
// TKvGenelCmp, so fields set on it in one test stay set for the tests after it.
class TestKvGenelCombo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void comboWithBlankAndValues_data();
    void comboWithBlankAndValues();
    void severalCombosValuesOncePerRow();
    void emptyControlListFillsNothing();
    void twoListControls();
    void twoListControlsWithBlankAndOneColumn_data();
    void twoListControlsWithBlankAndOneColumn();
    void pickList_data();
    void pickList();
    void queryErrorsReachTheCaller();
    void personnelCombos_data();
    void personnelCombos();
    void dropDownWidth();
    void dropDownMenu();

private:
    // A true flag selects the IBX database. A false flag selects the AnyDAC one.
    TKvConnection *connection(bool ibx) const { return ibx ? m_ibx->connection() : m_anyDac->connection(); }

    // Created once in initTestCase and reused by every test function.
    std::unique_ptr<kvtest::FirebirdDb> m_anyDac;
    std::unique_ptr<kvtest::FirebirdDb> m_ibx;
    TKvGenelCmp m_genel;
};

// Builds both databases before any test runs. A failed QVERIFY2 here stops the whole run and
// reports the database's own error text.
void TestKvGenelCombo::initTestCase()
{
    m_anyDac = std::make_unique<kvtest::FirebirdDb>(Schema, TKvPack::AnyDAC);
    m_ibx = std::make_unique<kvtest::FirebirdDb>(Schema, TKvPack::IBX);
    QVERIFY2(m_anyDac->ok(), qPrintable(m_anyDac->error()));
    QVERIFY2(m_ibx->ok(), qPrintable(m_ibx->error()));
}

// With addBlank, a single space leads both the items and the codes, so the two lists stay aligned
// by index. The last row repeats the blank case through the IBX-only method.
void TestKvGenelCombo::comboWithBlankAndValues_data()
{
    QTest::addColumn<bool>("ibx");
    QTest::addColumn<bool>("addBlank");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("blank") << false << true << QStringList{" ", "Adet", "Kilogram", "Litre"}
                           << QStringList{" ", "AD", "KG", "LT"};
    QTest::newRow("no blank") << false << false << QStringList{"Adet", "Kilogram", "Litre"}
                              << QStringList{"AD", "KG", "LT"};
    QTest::newRow("Firebird-only pack") << true << true << QStringList{" ", "Adet", "Kilogram", "Litre"}
                                        << QStringList{" ", "AD", "KG", "LT"};
}

// The combo and the code list both start with "old". The exact comparisons therefore prove both
// are cleared before filling rather than appended to.
void TestKvGenelCombo::comboWithBlankAndValues()
{
    QFETCH(bool, ibx);
    QFETCH(bool, addBlank);
    QFETCH(QStringList, items);
    QFETCH(QStringList, values);
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    QStringList codes{QStringLiteral("old")};
    if (ibx)
        m_genel.ComboVeriAktarIB(connection(true), Select, {&combo}, addBlank, &codes);
    else
        m_genel.ComboVeriAktar(connection(false), Select, {&combo}, addBlank, &codes);
    QCOMPARE(itemsOf(combo), items);
    QCOMPARE(codes, values);
}

// Two combos receive the same items, but the code list gets one entry per row, not per combo. Here
// that is 4 codes (blank plus 3 rows), not 8.
void TestKvGenelCombo::severalCombosValuesOncePerRow()
{
    QComboBox first, second;
    QStringList codes;
    m_genel.ComboVeriAktar(connection(false), Select, {&first, &second}, true, &codes);
    QCOMPARE(itemsOf(first), itemsOf(second));
    QCOMPARE(codes.size(), first.count());
    // Using Litre's index to look up its code shows that items and codes line up by position.
    QCOMPARE(codes.at(first.findText(QStringLiteral("Litre"))), QStringLiteral("LT"));
}

// With no controls to fill, the caller's code list is not cleared: "kept" survives.
void TestKvGenelCombo::emptyControlListFillsNothing()
{
    QStringList codes{QStringLiteral("kept")};
    m_genel.ComboVeriAktar(connection(false), Select, {}, true, &codes);
    QCOMPARE(codes, QStringList{QStringLiteral("kept")});
}

// ComboVeriAktarB keeps the codes inside each TKvLangComboBox's own FieldList rather than in an
// outside list. The "old" field list on the first control shows it is replaced.
void TestKvGenelCombo::twoListControls()
{
    TKvLangComboBox first, second;
    first.SetFieldList({QStringLiteral("old")});
    m_genel.ComboVeriAktarB(connection(false), Select, {&first, nullptr, &second}); // empty entries are skipped
    for (TKvLangComboBox *control : {&first, &second}) {
        QCOMPARE(itemsOf(*control), (QStringList{"Adet", "Kilogram", "Litre"}));
        QCOMPARE(control->FieldList(), (QStringList{"AD", "KG", "LT"}));
    }
    // SelectedField follows the current index: index 1 is Kilogram, so the result is KG.
    first.setCurrentIndex(1);
    QCOMPARE(first.SelectedField(), QStringLiteral("KG"));
}

// This filler's blank entry is an empty string, not the single space ComboVeriAktar uses. A
// one-column query makes the codes copy the texts.
void TestKvGenelCombo::twoListControlsWithBlankAndOneColumn_data()
{
    QTest::addColumn<bool>("ibx");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("two columns") << false << Select << QStringList{"", "AD", "KG", "LT"};
    QTest::newRow("one column repeats the texts")
        << false << QStringLiteral("SELECT AD FROM BIRIM ORDER BY AD") << QStringList{"", "Adet", "Kilogram", "Litre"};
    QTest::newRow("Firebird-only pack") << true << Select << QStringList{"", "AD", "KG", "LT"};
}

void TestKvGenelCombo::twoListControlsWithBlankAndOneColumn()
{
    QFETCH(bool, ibx);
    QFETCH(QString, sql);
    QFETCH(QStringList, values);
    TKvLangComboBox control;
    m_genel.ComboVeriAktarC(connection(ibx), sql, {&control}, true);
    QCOMPARE(itemsOf(control), (QStringList{"", "Adet", "Kilogram", "Litre"}));
    QCOMPARE(control.FieldList(), values);
    m_genel.ComboVeriAktarC(nullptr, sql, {&control}, false); // no connection: nothing is filled
    // Still 4 items: the earlier fill, blank included, is left as it was.
    QCOMPARE(control.count(), 4);
}

// The dialect-translating row goes through the AnyDAC connection.
void TestKvGenelCombo::pickList_data()
{
    QTest::addColumn<bool>("ibx");
    QTest::newRow("dialect-translating pack") << false;
    QTest::newRow("Firebird-only pack") << true;
}

// Only the text column reaches the pick list; codes are not kept anywhere. The starting "old"
// entry shows the list is replaced.
void TestKvGenelCombo::pickList()
{
    QFETCH(bool, ibx);
    TKvGridColumn column;
    column.FieldName = QStringLiteral("BIRIM");
    column.PickList = QStringList{QStringLiteral("old")};
    if (ibx)
        m_genel.PickListVeriAktarIB(connection(true), Select, &column);
    else
        m_genel.PickListVeriAktar(connection(false), Select, &column);
    QCOMPARE(column.PickList, (QStringList{"Adet", "Kilogram", "Litre"}));
    // With a null column the call must still return normally.
    if (ibx)
        m_genel.PickListVeriAktarIB(connection(true), Select, nullptr); // no column: the query still runs
    else
        m_genel.PickListVeriAktar(connection(false), Select, nullptr);
}

// Errors from the database propagate out of the fillers as EDatabaseError instead of being
// swallowed.
void TestKvGenelCombo::queryErrorsReachTheCaller()
{
    QComboBox combo;
    QStringList codes;
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_genel.ComboVeriAktar(connection(false),
                                                                    QStringLiteral("SELECT NOPE FROM BIRIM"), {&combo},
                                                                    false, &codes));
    // The query itself is valid. Unlike ComboVeriAktarC, which repeats the texts for one column,
    // ComboVeriAktarB is expected to raise on a one-column result. The control is parented to
    // combo so it is deleted with it.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, m_genel.ComboVeriAktarB(connection(false),
                                                                     QStringLiteral("SELECT AD FROM BIRIM"),
                                                                     {new TKvLangComboBox(&combo)}));
}

// A skinned combo (TsComboBox) gets a leading space. The personnel follow, and the user's name
// goes in at index 1. For example, the plain combo with two personnel gives first person, user,
// second person. A user name that is only blanks is left out.
void TestKvGenelCombo::personnelCombos_data()
{
    QTest::addColumn<bool>("skinned");
    QTest::addColumn<QStringList>("personnel");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("skinned, no personnel") << true << QStringList{} << "AHMET" << QStringList{" ", "AHMET"};
    QTest::newRow("plain, no personnel") << false << QStringList{} << "AHMET" << QStringList{"AHMET"};
    QTest::newRow("skinned with personnel") << true << QStringList{"ALI", "VELI"} << "AHMET"
                                            << QStringList{" ", "AHMET", "ALI", "VELI"};
    QTest::newRow("plain with personnel") << false << QStringList{"ALI", "VELI"} << "AHMET"
                                          << QStringList{"ALI", "AHMET", "VELI"};
    QTest::newRow("blank user") << true << QStringList{"ALI"} << "  " << QStringList{" ", "ALI"};
}

// PersonelList and DBUserName stay set on the shared component after this test. The null entry in
// the control list is expected to be passed over.
void TestKvGenelCombo::personnelCombos()
{
    QFETCH(bool, skinned);
    QFETCH(QStringList, personnel);
    QFETCH(QString, user);
    QFETCH(QStringList, items);
    std::unique_ptr<QComboBox> combo(skinned ? new TsComboBox : new QComboBox);
    m_genel.PersonelList = personnel;
    m_genel.DBUserName = user;
    m_genel.PersonelComboYukle({nullptr, combo.get()});
    QCOMPARE(itemsOf(*combo), items);
}

// The window gives the combo a real font, so the test's own QFontMetrics measure what the
// component measures.
void TestKvGenelCombo::dropDownWidth()
{
    KvTestWindow window;
    auto *combo = new QComboBox(&window);
    window.layout()->addWidget(combo);
    const QFontMetrics metrics(window.font());
    // A wide item and a slightly wider one: the width follows the first, plus 25.
    QString wide = QStringLiteral("W");
    // Appends W until the text is at least 100 pixels wide, well past a short item such as "a".
    while (metrics.horizontalAdvance(wide) < 100)
        wide += u'W';
    const QString wider = wide + u'i';
    // Guards the precondition the final check rests on: the extra 'i' adds at most 25 pixels, so
    // the wider item still fits within wide + 25.
    QVERIFY(metrics.horizontalAdvance(wider) <= metrics.horizontalAdvance(wide) + 25);
    combo->addItems({QStringLiteral("a"), wide, wider});
    m_genel.ComboDropDown(combo);
    QCOMPARE(combo->view()->minimumWidth(), metrics.horizontalAdvance(wide) + 25);
}

// The menu is expected to open only when the button is both enabled and visible. The window must
// be shown and active for isVisible to mean anything.
void TestKvGenelCombo::dropDownMenu()
{
    KvTestWindow window;
    auto *button = new QToolButton(&window);
    auto *menu = new QMenu(button);
    menu->addAction(QStringLiteral("Excel"));
    button->setMenu(menu);
    window.layout()->addWidget(button);
    QVERIFY(window.showActive());
    button->setEnabled(false);
    m_genel.SendDropdownMsg(button);
    QVERIFY(!menu->isVisible());
    button->setEnabled(true);
    button->hide();
    m_genel.SendDropdownMsg(button);
    QVERIFY(!menu->isVisible());
    button->show();
    m_genel.SendDropdownMsg(button);
    QVERIFY(menu->isVisible());
    // Closes the popup so it does not outlive the test window.
    menu->close();
}

QTEST_MAIN(TestKvGenelCombo)
#include "tst_KvGenelCombo.moc"
