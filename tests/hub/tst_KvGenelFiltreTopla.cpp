// The filter collection: which components take part, the fragments gathered as text or into a
// query (run on a real Firebird table), clearing, the audit tab and columns, and the "Ctrl+F"
// action.
#include "HubFixture.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvDateValue.h"
#include "KvFiltreEdit.h"
#include "KvIBQuery.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// A control of a class of its own that publishes a filter group: it takes part by its property.
class TOwnGroupControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString F_FiltreGrubu MEMBER F_FiltreGrubu)
public:
    QString F_FiltreGrubu;
};

// An object that publishes a filter group but is no control.
class TGroupHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString F_FiltreGrubu MEMBER F_FiltreGrubu)
public:
    QString F_FiltreGrubu;
};

// A data window: filter edits directly on it, inside a panel and inside a frame.
class TFiltreTestF : public QWidget
{
    Q_OBJECT
public:
    TFiltreTestF()
    {
        panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("PanelUST"));
        frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("FR_Filtre1"));
        frame->setProperty("kvFrame", true);
    }
    // Builds a filter edit under the given parent with its field, group, filter type and value,
    // and returns it so a test can tune it further. Where the edit sits in the tree is decided
    // only by the parent.
    TKvFiltreEdit *text(QWidget *parent, const QString &field, const QString &value, const QString &group = QString(),
                        TFilterType type = ftEsit)
    {
        auto *edit = new TKvFiltreEdit(parent);
        edit->F_FieldName = field;
        edit->F_FiltreGrubu = group;
        edit->F_FilterType = type;
        // With the upper-case setting sutYok, the expected fragments in these tests carry the
        // values as typed, for example 'AB'.
        edit->F_UpperType = sutYok;
        edit->setText(value);
        return edit;
    }
    // Both containers are children of the window. The frame is also marked with the dynamic
    // property kvFrame, so the tests can place edits inside a frame as well as inside a plain
    // panel.
    QFrame *panel = nullptr;
    QFrame *frame = nullptr;
};

namespace {

// Turns a calendar date into the value form that SetDate and Date of the filter controls use.
double dateOf(int y, int m, int d) { return kvDateToValue(QDate(y, m, d)); }

// Opens the query and collects the first field of every row as an integer. It closes the query
// again, so the same object can be reconfigured and reopened.
QList<int> idsOf(TKvDataSet &query)
{
    query.Open();
    QList<int> found;
    for (query.First(); !query.Eof(); query.Next())
        found << query.Fields(0)->AsInteger();
    query.Close();
    return found;
}

} // namespace

class TestKvFiltreTopla : public QObject
{
    Q_OBJECT

    kvtest::HubFixture m_rig;
    // Recreated for every test by init, and released through the rig's reset in cleanup.
    TKvGenelCmp *g = nullptr;

    // Creates the Firebird database only on the first call and reuses it afterwards. Table T holds
    // IDs 1 to 4 with KODU ABC, ABD, XAB and O'Brien (the apostrophe doubled for SQL), SAYI 10,
    // 20, 30 and 5, and four dates.
    kvtest::FirebirdDb *database()
    {
        if (!m_rig.db()) {
            m_rig.createDatabase({
                QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, KODU VARCHAR(20), SAYI INTEGER, "
                               "GUN DATE)"),
                QStringLiteral("INSERT INTO T VALUES (1, 'ABC', 10, '2012-03-01')"),
                QStringLiteral("INSERT INTO T VALUES (2, 'ABD', 20, '2012-03-02')"),
                QStringLiteral("INSERT INTO T VALUES (3, 'XAB', 30, '2012-03-03')"),
                QStringLiteral("INSERT INTO T VALUES (4, 'O''Brien', 5, '2012-02-28')")});
        }
        return m_rig.db();
    }

private slots:
    // Every test needs a valid program directory from the rig.
    void initTestCase() { QVERIFY(m_rig.programDir().isValid()); }
    void init() { g = m_rig.createGenel(); }
    void cleanup() { m_rig.reset(); }

    // ---- membership ---------------------------------------------------------------------

    void membership_data()
    {
        // kind picks the component's class, own is the group it publishes, asked is the group
        // handed to FiltreGrubuUygun, and member is the expected answer.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("member");
        // A blank or all-blank asked group admits any group. Otherwise the comparison is exact:
        // letter case counts and the asked text is not trimmed.
        QTest::newRow("blank group admits every group") << "edit" << "A" << "" << true;
        QTest::newRow("blanks only admit every group") << "edit" << "A" << "  " << true;
        QTest::newRow("same group") << "edit" << "A" << "A" << true;
        QTest::newRow("other group") << "edit" << "A" << "B" << false;
        QTest::newRow("letter case counts") << "edit" << "a" << "A" << false;
        QTest::newRow("not trimmed") << "edit" << "A" << " A" << false;
        QTest::newRow("date filter") << "date" << "A" << "A" << true;
        QTest::newRow("number filter") << "number" << "B" << "A" << false;
        QTest::newRow("time filter") << "time" << "A" << "A" << true;
        // Grids publish their group as F_FilterGroup rather than F_FiltreGrubu; see the property
        // name chosen below.
        QTest::newRow("grid by its own property") << "grid" << "A" << "A" << true;
        QTest::newRow("grid of another group") << "grid" << "B" << "A" << false;
        QTest::newRow("any control publishing the group") << "own" << "A" << "A" << true;
        // Even a blank asked group does not admit an object that is not a widget, although it
        // publishes the property.
        QTest::newRow("no control") << "holder" << "A" << "" << false;
        QTest::newRow("control without the property") << "line" << "" << "" << false;
        QTest::newRow("a dynamic property is not published") << "dynamic" << "" << "" << false;
    }
    void membership()
    {
        QFETCH(QString, kind);
        QFETCH(QString, own);
        QFETCH(QString, asked);
        QFETCH(bool, member);
        // Owns whichever component the row asks for. Both "line" and "dynamic" fall through to a
        // plain QLineEdit.
        std::unique_ptr<QObject> component;
        if (kind == QLatin1String("edit"))
            component = std::make_unique<TKvFiltreEdit>();
        else if (kind == QLatin1String("date"))
            component = std::make_unique<TKvFiltreDateEdit>();
        else if (kind == QLatin1String("number"))
            component = std::make_unique<TKvFiltreCalcEdit>();
        else if (kind == QLatin1String("time"))
            component = std::make_unique<TKvFiltreTimeEdit>();
        else if (kind == QLatin1String("grid"))
            component = std::make_unique<TKVRXDBGrid>();
        else if (kind == QLatin1String("own"))
            component = std::make_unique<TOwnGroupControl>();
        else if (kind == QLatin1String("holder"))
            component = std::make_unique<TGroupHolder>();
        else
            component = std::make_unique<QLineEdit>();
        const char *property = kind == QLatin1String("grid") ? "F_FilterGroup" : "F_FiltreGrubu";
        // On a QLineEdit, setProperty only creates a dynamic property and returns false, so it is
        // not verified. For every other kind a true result proves the property is declared, and
        // "line" sets nothing at all.
        if (kind == QLatin1String("dynamic"))
            component->setProperty(property, own);
        else if (kind != QLatin1String("line"))
            QVERIFY(component->setProperty(property, own));
        QCOMPARE(g->FiltreGrubuUygun(component.get(), asked), member);
    }

    // ---- collection ---------------------------------------------------------------------

    void collectsOwnedComponentsAsLines_data()
    {
        // group is the group handed to FFormSQLKodAktar, and text is the exact text it must return
        // when no query is given.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("text");
        // In the order the components were made, not along the parent tree (which would put
        // the panel's edit first).
        QTest::newRow("blank group: only the controls of group ''")
            << "" << " AND SEHIR='EF'\r\n AND KODU='AB'\r\n AND ADI='CD'\r\n";
        // Only the edit of group X; the blank-group row above shows that a blank group here,
        // unlike in FiltreGrubuUygun, collects only the controls of group ''.
        QTest::newRow("one group") << "X" << " AND KODU='ZZ'\r\n";
        // A group that no control carries yields the empty string, not a blank line.
        QTest::newRow("group without controls") << "Y" << "";
    }
    void collectsOwnedComponentsAsLines()
    {
        QFETCH(QString, group);
        QFETCH(QString, text);
        TFiltreTestF form;
        form.text(form.frame, QStringLiteral("SEHIR"), QStringLiteral("EF"));   // inside a frame, made with it
        form.text(&form, QStringLiteral("KODU"), QStringLiteral("AB"));
        form.text(form.panel, QStringLiteral("ADI"), QStringLiteral("CD"));     // owned through a panel
        form.text(&form, QStringLiteral("KODU"), QStringLiteral("ZZ"), QStringLiteral("X"));
        form.text(&form, QStringLiteral("NOTU"), QString());                    // asks for nothing
        TKvFiltreEdit *blanks = form.text(&form, QStringLiteral("NOTU"), QStringLiteral("x"));
        blanks->F_SQLCode = QStringLiteral("%c"); // a fragment of one blank adds no line
        new TKvFiltreCalcEdit(&form);             // value 0 and no field: nothing
        // Without a query the fragments come back as text, one " AND ..." line per asking control,
        // each ended by "\r\n".
        QCOMPARE(g->FFormSQLKodAktar(nullptr, &form, group), text);
    }

    // With a TKvAdQuery or a TKvIBQuery the fragments are appended to the query's SQL as separate
    // lines and the returned text is empty. The comma list "CD,EF" becomes a parenthesised OR of
    // two equalities.
    void appendsToQueries()
    {
        TFiltreTestF form;
        form.text(&form, QStringLiteral("KODU"), QStringLiteral("AB"));
        form.text(&form, QStringLiteral("ADI"), QStringLiteral("CD,EF"));
        const QStringList expected{QStringLiteral("SELECT * FROM T WHERE 1=1"), QStringLiteral(" AND KODU='AB'"),
                                   QStringLiteral(" AND (ADI='CD' OR ADI='EF')")};
        TKvAdQuery adQuery;
        TKvIBQuery ibQuery;
        // Both query classes are driven through the common TKvDataSet pointer, so both are reached
        // through the same entry point.
        for (TKvDataSet *query : {static_cast<TKvDataSet *>(&adQuery), static_cast<TKvDataSet *>(&ibQuery)}) {
            query->SetSQLText(expected.first());
            QCOMPARE(g->FFormSQLKodAktar(query, &form, QString()), QString());
            QCOMPARE(query->SQLLines(), expected);
        }
        TKvDataSet other; // another class receives nothing
        other.SetSQLText(expected.first());
        QCOMPARE(g->FFormSQLKodAktar(&other, &form, QString()), QString());
        QCOMPARE(other.SQLText(), expected.first());
        // A null query together with a null window gives the empty string.
        QCOMPARE(g->FFormSQLKodAktar(nullptr, nullptr, QString()), QString());
    }

    // A grid of the asked group that has a data source but no F_FieldOrigin adds no fragment.
    void gridWithoutOriginContributesNothing()
    {
        TKvDataSet data; // outlives the window's grid
        data.AddField(QStringLiteral("ID"), ftInteger, 0);
        data.CreateDataSet();
        TFiltreTestF form;
        auto *grid = new TKVRXDBGrid(&form);
        grid->SetF_FilterGroup(QStringLiteral("G"));
        grid->SetDataSource(&data);
        QCOMPARE(g->FFormSQLKodAktar(nullptr, &form, QStringLiteral("G")), QString());
    }

    // The window's filters, grid selection included, select exactly the asked rows.
    void selectsOnFirebird_data()
    {
        // starts feeds the ftLike1 code edit, fromNumber the lower bound on SAYI, toDate the upper
        // bound on GUN, and gridRows the zero-based grid rows to select; ids are the IDs expected
        // in order. A value of 0 asks for nothing.
        QTest::addColumn<QString>("starts");
        QTest::addColumn<double>("fromNumber");
        QTest::addColumn<double>("toDate");
        QTest::addColumn<QList<int>>("gridRows");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("nothing asked") << QString() << 0.0 << 0.0 << QList<int>{} << QList<int>{1, 2, 3, 4};
        // KODU starting with AB matches ABC and ABD (IDs 1 and 2), but not XAB.
        QTest::newRow("starts with") << "AB" << 0.0 << 0.0 << QList<int>{} << QList<int>{1, 2};
        // Only O'Brien matches, so the apostrophe must reach the SQL properly quoted.
        QTest::newRow("apostrophe in the text") << "O'B" << 0.0 << 0.0 << QList<int>{} << QList<int>{4};
        // SAYI>=10 drops ID 4 (5), and GUN<=2012-03-02 drops ID 3 (03-03), which leaves 1 and 2.
        QTest::newRow("number and date") << QString() << 10.0 << dateOf(2012, 3, 2) << QList<int>{}
                                         << QList<int>{1, 2};
        // Rows 1 and 3 of the grid, ordered by ID, are IDs 2 and 4.
        QTest::newRow("grid selection") << QString() << 0.0 << 0.0 << QList<int>{1, 3} << QList<int>{2, 4};
        // "A" keeps 1 and 2, SAYI>=15 keeps 2 and 3, and grid rows 0 to 2 keep 1, 2 and 3; only ID
        // 2 is in all three.
        QTest::newRow("everything together") << "A" << 15.0 << 0.0 << QList<int>{0, 1, 2} << QList<int>{2};
    }
    void selectsOnFirebird()
    {
        QFETCH(QString, starts);
        QFETCH(double, fromNumber);
        QFETCH(double, toDate);
        QFETCH(QList<int>, gridRows);
        QFETCH(QList<int>, ids);
        kvtest::FirebirdDb *db = database();
        QVERIFY2(db->ok(), qPrintable(db->error()));
        const QString group = QStringLiteral("G");
        TKvAdQuery gridQuery; // outlives the window's grid
        TFiltreTestF form;
        // Sits in the panel with a like-filter and takes part in group G.
        TKvFiltreEdit *code = form.text(form.panel, QStringLiteral("T.KODU"), starts, group, ftLike1);
        code->F_UpperType = sutVTSART;
        // Sits inside the frame, so members reached through a frame are collected too.
        auto *number = new TKvFiltreCalcEdit(form.frame);
        number->F_FieldName = QStringLiteral("T.SAYI");
        number->F_FiltreGrubu = group;
        number->F_FilterType = dftBuyukEsit;
        number->SetValue(fromNumber);
        auto *date = new TKvFiltreDateEdit(&form);
        date->F_FieldName = QStringLiteral("T.GUN");
        date->F_FiltreGrubu = group;
        date->F_FieldType = dtDateOrTime;
        date->F_FilterType = dftKucukEsit;
        date->SetDate(toDate);
        // Another group's filter would select nothing.
        form.text(&form, QStringLiteral("T.KODU"), QStringLiteral("NONE"), QStringLiteral("H"));

        // The grid reads its own query on the same connection. F_FieldOrigin T.ID is what lets its
        // selection become a filter on T.ID.
        gridQuery.SetConnection(db->connection());
        gridQuery.SetSQLText(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
        auto *grid = new TKVRXDBGrid(&form);
        grid->SetF_FieldOrigin(QStringLiteral("T.ID"));
        grid->SetF_FilterGroup(group);
        grid->SetOptions(dgMultiSelect);
        grid->SetDataSource(&gridQuery);
        grid->Loaded();
        // Opened so the model has rows to select before the selection is made.
        gridQuery.Open();
        for (int row : gridRows)
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!gridRows.isEmpty())
            gridQuery.Close(); // the grid keeps its selection as a filter

        // WHERE 1=1 lets every fragment start with " AND". The ORDER BY is appended only after the
        // fragments, because they are added as lines at the end.
        const QString base = QStringLiteral("SELECT T.ID FROM T WHERE 1=1");
        TKvAdQuery adQuery;
        adQuery.SetConnection(db->connection());
        adQuery.SetSQLText(base);
        // The returned text is empty for a query and is ignored; the fragments land in SQLLines.
        g->FFormSQLKodAktar(&adQuery, &form, group);
        adQuery.SetSQLLines(adQuery.SQLLines() << QStringLiteral("ORDER BY T.ID"));
        QCOMPARE(idsOf(adQuery), ids);

        TKvIBQuery ibQuery;
        // The IB query takes its connection through SetDatabase rather than SetConnection.
        ibQuery.SetDatabase(db->connection());
        ibQuery.SetSQLText(base);
        g->FFormSQLKodAktar(&ibQuery, &form, group);
        ibQuery.SetSQLLines(ibQuery.SQLLines() << QStringLiteral("ORDER BY T.ID"));
        QCOMPARE(idsOf(ibQuery), ids);
    }

    // ---- clearing -----------------------------------------------------------------------

    void clearsEnabledControlsOfTheGroup_data()
    {
        // cleared lists the object names whose values must be emptied; every other checked control
        // must keep its value.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("cleared");
        // dateOff is in group A but is disabled, so it is left alone. TOwnGroupControl has nothing
        // to clear and is not checked.
        QTest::newRow("group A") << "A" << QStringList{"textA", "dateA", "timeA", "numberA"};
        QTest::newRow("group B") << "B" << QStringList{"textB"};
        // For clearing, a blank group reaches every group, unlike the collection where it means
        // only group ''.
        QTest::newRow("blank group clears every group")
            << "" << QStringList{"textA", "dateA", "timeA", "numberA", "textB", "textBlank"};
    }
    void clearsEnabledControlsOfTheGroup()
    {
        QFETCH(QString, group);
        QFETCH(QStringList, cleared);
        TFiltreTestF form;
        // Returns the widget, so the helper's call can be wrapped and named in one statement.
        const auto named = [](QWidget *w, const char *name) {
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
        named(form.text(&form, QStringLiteral("F"), QStringLiteral("a"), QStringLiteral("A")), "textA");
        named(form.text(form.frame, QStringLiteral("F"), QStringLiteral("b"), QStringLiteral("B")), "textB");
        named(form.text(form.panel, QStringLiteral("F"), QStringLiteral("c")), "textBlank");
        auto *date = new TKvFiltreDateEdit(form.panel);
        named(date, "dateA");
        date->F_FiltreGrubu = QStringLiteral("A");
        date->SetDate(dateOf(2012, 3, 1));
        auto *disabledDate = new TKvFiltreDateEdit(&form);
        named(disabledDate, "dateOff");
        disabledDate->F_FiltreGrubu = QStringLiteral("A");
        disabledDate->SetDate(dateOf(2012, 3, 1));
        disabledDate->setEnabled(false);
        auto *time = new TKvFiltreTimeEdit(&form);
        named(time, "timeA");
        time->F_FiltreGrubu = QStringLiteral("A");
        time->SetTime(0.5);
        auto *number = new TKvFiltreCalcEdit(&form);
        named(number, "numberA");
        number->F_FiltreGrubu = QStringLiteral("A");
        number->SetValue(7);
        auto *own = new TOwnGroupControl;
        own->setParent(&form); // takes part in the test but has nothing to clear
        own->F_FiltreGrubu = QStringLiteral("A");
        form.setEnabled(false); // the controls' own setting decides, not the window's

        g->FFormTemizle(&form, group);
        // Each kind is tested against its cleared value: empty text, date 0, time 1.0 and number
        // 0. An unknown object counts as not cleared.
        const auto isCleared = [&](const char *name) {
            QObject *o = form.findChild<QObject *>(QString::fromLatin1(name));
            if (auto *e = qobject_cast<TKvFiltreEdit *>(o))
                return e->text().isEmpty();
            if (auto *d = qobject_cast<TKvFiltreDateEdit *>(o))
                return d->Date() == 0;
            if (auto *t = qobject_cast<TKvFiltreTimeEdit *>(o))
                return t->GetTime() == 1.0;
            if (auto *n = qobject_cast<TKvFiltreCalcEdit *>(o))
                return n->Value() == 0;
            return false;
        };
        // dateOff is checked in every row but never listed as cleared, so its date must survive
        // even a blank-group clear.
        for (const char *name : {"textA", "textB", "textBlank", "dateA", "timeA", "numberA", "dateOff"})
            QVERIFY2(isCleared(name) == cleared.contains(QString::fromLatin1(name)), name);
    }

    // ---- customised controls ------------------------------------------------------------

    void customized()
    {
        // F_Customized counts only as a published property of the filter classes. A dynamic
        // property on a plain edit and a null pointer both give false.
        TKvFiltreEdit text;
        QCOMPARE(g->KvFiltreCompCustomized(&text), false);
        text.F_Customized = true;
        QCOMPARE(g->KvFiltreCompCustomized(&text), true);
        TKvFiltreTimeEdit time;
        time.F_Customized = true;
        QCOMPARE(g->KvFiltreCompCustomized(&time), true);
        QLineEdit plain;
        plain.setProperty("F_Customized", true); // not published
        QCOMPARE(g->KvFiltreCompCustomized(&plain), false);
        QCOMPARE(g->KvFiltreCompCustomized(nullptr), false);
    }

    // ---- audit tab and columns ----------------------------------------------------------

    void auditTabAndColumns_data()
    {
        // remove chooses FFormYetkiliDuzenleA over FFormYetkiliDuzenle, and withSheet chooses
        // whether the audit tab is handed over or nullptr.
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("withSheet");
        QTest::newRow("hidden") << false << true;
        QTest::newRow("removed") << true << true;
        QTest::newRow("no sheet") << false << false;
    }
    void auditTabAndColumns()
    {
        QFETCH(bool, remove);
        QFETCH(bool, withSheet);
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("Liste"));
        auto *audit = new QWidget;
        tabs.addTab(audit, QStringLiteral("Yetkili"));
        TKvDataSet data;
        // KAYDEDEN, DEGISTIREN and DEGISTIRME_TARIHI are the columns expected to disappear from
        // view; ID and ADI stay visible.
        const QStringList fields{"ID", "KAYDEDEN", "ADI", "DEGISTIREN", "DEGISTIRME_TARIHI"};
        for (const QString &name : fields)
            data.AddField(name, ftString, 10);
        data.CreateDataSet();
        TKVRXDBGrid grid;
        grid.SetDataSource(&data);

        if (remove)
            g->FFormYetkiliDuzenleA(withSheet ? audit : nullptr, &grid);
        else
            g->FFormYetkiliDuzenle(withSheet ? audit : nullptr, &grid);
        // Only a given sheet is hidden. With nullptr the audit tab stays visible, and the list tab
        // always does.
        QCOMPARE(tabs.isTabVisible(1), !withSheet);
        QVERIFY(tabs.isTabVisible(0));
        QStringList visible, present;
        for (const QString &name : fields) {
            // With true only visible columns are found; with false any column present in the grid
            // is found. Removal drops the audit columns, while hiding keeps all five present.
            if (g->GriddeAlanBulIndex(&grid, name, true) >= 0)
                visible << name;
            if (g->GriddeAlanBulIndex(&grid, name, false) >= 0)
                present << name;
        }
        QCOMPARE(visible, (QStringList{"ID", "ADI"}));
        QCOMPARE(present, (remove ? QStringList{"ID", "ADI"} : fields));
    }

    // ---- the "Ctrl+F" action --------------------------------------------------------------

    void filterActionClicksTheFilterButton()
    {
        // The action's owner is a plain object inside the form, and the button is found from there
        // by its name Button_FiltreKaydet and clicked once.
        QWidget form;
        auto *button = new QPushButton(&form);
        button->setObjectName(QStringLiteral("Button_FiltreKaydet"));
        button->resize(80, 24);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        auto *actions = new QObject(&form);
        auto *action = new QAction(actions);
        g->FiltreButonuTikla(action);
        QCOMPARE(clicks, 1);

        // After the button is deleted, and also for a null action, the call does nothing and does
        // not fail.
        delete button; // no button: nothing happens
        g->FiltreButonuTikla(action);
        g->FiltreButonuTikla(nullptr);
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(TestKvFiltreTopla)
#include "tst_KvGenelFiltreTopla.moc"
