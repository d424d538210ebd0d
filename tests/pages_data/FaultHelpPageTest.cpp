// The fault-help page over the demo models' fault tables: every fault of a model in the tree with
// its level, name, causes and remedy in Chinese and English; the model chosen by the connection
// on the first showing and by the radio buttons later; the root and a repeated fault code.
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

#include "pages/CErrHelpDlg.h"
#include "pages/controls/CEditX.h"
#include "tests/pages_data/DataPagesFixture.h"

namespace {

using datapages::SeedCell;

// Runs the fault-help page on a database built from the seed tables and compares what it shows
// with the same tables read directly. Open makes a new page, hands it the fixture's database,
// texts and language number, shows it and loads the faults. The tests then move the tree selection
// or click the model buttons and read the name and details boxes. UseLanguage has to come before
// Open, because Open copies the language number into the page; a test that does not call it runs
// in the Chinese that SetUp selects.
class FaultHelpPageTest : public datapages::DataPagesTest {
protected:
    // Each call replaces the page, so each one counts as a first showing again. The page gets
    // plain pointers to the fixture's database and texts and must not outlive them.
    void Open(int connectedKind)
    {
        page = std::make_unique<CErrHelpDlg>();
        page->m_pDBOper = &db;
        page->m_pSoftLanguage = &texts;
        page->m_nLanguage = db.m_nLanguage;
        page->m_nDeviceModel = connectedKind;
        page->setGeometry(0, 0, 994, 628);
        page->show();
        page->LoadFaultInfo();
    }

    // Reads the direct children of the root in tree order. Comparing this list with the seed codes
    // therefore checks order, number and repeats as well as the codes themselves.
    QStringList TreeCodes() const
    {
        QStringList codes;
        for (int i = 0; i < page->RootItem()->childCount(); ++i)
            codes << page->RootItem()->child(i)->text(0);
        return codes;
    }

    // What the details show for one entry, line by line.
    QString ExpectedDetails(const std::string& level, const std::string& cause, const std::string& remedy) const
    {
        // Each group of three line breaks leaves two blank lines between sections. The level
        // stands on its heading's line, while causes and remedy start on the line below theirs;
        // the remedy heading gets no colon from the format.
        return QString::fromStdString(UiText(&texts, kUiFaultLevel) + " : " + level + "\n\n\n"
                                      + UiText(&texts, kUiFaultCauses) + " : \n" + cause + "\n\n\n"
                                      + UiText(&texts, kUiFaultRemedy) + "\n" + remedy);
    }

    // As a member of the derived class it is destroyed before the database and texts of the base
    // fixture that it points to.
    std::unique_ptr<CErrHelpDlg> page;
};

TEST_F(FaultHelpPageTest, EveryFaultOfEachModelShowsItsLevelNameCauseAndRemedyInBothLanguages)
{
    // The suffix is added to the column names ErrName, ErrCause and ErrDeal, so English causes
    // come from ErrCauseEng. The code and the level have one column for both languages.
    const struct {
        int language;
        const char* suffix;
    } languages[] = {{LANG_CHINESE, ""}, {LANG_ENGLISH, "Eng"}};
    const struct {
        int kind;
        const char* table;
    } models[] = {{DM_ZUNT0408, "ZUNT0408_ErrDeal"}, {DM_ZUNT0612, "ZUNT0612_ErrDeal"}};
    for (const auto& language : languages) {
        UseLanguage(language.language);
        for (const auto& model : models) {
            SCOPED_TRACE(std::string(model.table) + " " + language.suffix);
            Open(model.kind);
            EXPECT_TRUE(page->ModelRadio(model.kind)->isChecked());
            EXPECT_EQ(page->RootItem()->text(0).toStdString(), UiText(&texts, kUiFaultCodes));
            EXPECT_TRUE(page->RootItem()->isExpanded());

            const platform::TsvTable seed = datapages::SeedTable(model.table);
            // SeedTable returns an empty table when the file cannot be read, and its own check
            // does not stop the test. Without this stop the loop below would compare nothing.
            ASSERT_FALSE(seed.rows.empty());
            QStringList seedCodes;
            for (const platform::TsvRow& row : seed.rows)
                seedCodes << QString::fromStdString(SeedCell(seed, row, "ErrCount"));
            // The loop below pairs seed row i with tree child i, so a difference in number or
            // order has to end the test here.
            ASSERT_EQ(TreeCodes(), seedCodes);
            // The first fault is shown at once.
            EXPECT_EQ(page->Tree()->currentItem(), page->RootItem()->child(0));

            // Gathers over all rows of one model whether a cause contains a line break. It guards
            // the test data: without such a cause, multi-line text in the details would go
            // untested.
            bool someCauseHasSeveralLines = false;
            for (std::size_t i = 0; i < seed.rows.size(); ++i) {
                const platform::TsvRow& row = seed.rows[i];
                SCOPED_TRACE(SeedCell(seed, row, "ErrCount"));
                // No events are processed between this selection and the checks, so the page has
                // to fill both boxes directly from the selection change.
                page->Tree()->setCurrentItem(page->RootItem()->child(static_cast<int>(i)));
                const std::string cause = SeedCell(seed, row, std::string("ErrCause") + language.suffix);
                someCauseHasSeveralLines = someCauseHasSeveralLines || cause.find('\n') != std::string::npos;
                EXPECT_EQ(page->NameEdit()->Text().toStdString(),
                          SeedCell(seed, row, std::string("ErrName") + language.suffix));
                EXPECT_EQ(page->DetailsEdit()->Text(),
                          ExpectedDetails(SeedCell(seed, row, "ErrLevel"), cause,
                                          SeedCell(seed, row, std::string("ErrDeal") + language.suffix)));
            }
            EXPECT_TRUE(someCauseHasSeveralLines);
            EXPECT_TRUE(page->DetailsEdit()->isReadOnly());
            // One picture per language is enough. The loop above ends on the last fault, so the
            // first is selected again and the tree scrolled back up before the picture is taken.
            if (model.kind == DM_ZUNT0612) {
                page->Tree()->setCurrentItem(page->RootItem()->child(0));
                page->Tree()->scrollToTop();
                testsupport::SaveScreenshot(
                    QStringLiteral("fault-help-%1.png").arg(language.language == LANG_CHINESE ? "zh" : "en"), *page);
            }
        }
    }
    // Checked once at the end, so it covers all four pages opened above.
    EXPECT_TRUE(boxes.texts().empty()) << testing::PrintToString(boxes.texts());
}

TEST_F(FaultHelpPageTest, EveryLabelOfThePageShowsTheTextsOfTheChosenLanguage)
{
    // A single character from U+4E00 to U+9FFF is enough, so a Chinese label may also hold Latin
    // letters or digits. Full-width punctuation lies outside that range and does not count.
    const auto hasChinese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    for (const int language : {LANG_CHINESE, LANG_ENGLISH}) {
        SCOPED_TRACE(language == LANG_CHINESE ? "Chinese" : "English");
        UseLanguage(language);
        Open(DM_NONE);
        EXPECT_EQ(page->DeviceLabel()->text().toStdString(), UiText(&texts, kUiDeviceLabel));
        // Under Chinese texts no label or caption is left in English; the model names on the radio
        // buttons are names, not texts.
        QStringList labels;
        // The search goes down through all nested widgets, so labels inside the group boxes are
        // found too. Radio buttons are neither labels nor group boxes and stay out of the list.
        for (const QLabel* label : page->findChildren<QLabel*>())
            labels << label->text();
        for (const QGroupBox* box : page->findChildren<QGroupBox*>())
            labels << box->title();
        for (const QString& label : labels) {
            if (!label.isEmpty()) {
                // The comparison works both ways: under Chinese every non-empty text needs a
                // Chinese character, under English none may have one.
                EXPECT_EQ(hasChinese(label), language == LANG_CHINESE) << label.toStdString();
            }
        }
    }
}

TEST_F(FaultHelpPageTest, TheConnectionChoosesTheModelOnTheFirstShowingOnly)
{
    const QStringList codes0408 = [] {
        QStringList codes;
        const platform::TsvTable seed = datapages::SeedTable("ZUNT0408_ErrDeal");
        for (const platform::TsvRow& row : seed.rows)
            codes << QString::fromStdString(SeedCell(seed, row, "ErrCount"));
        return codes;
    }();
    const platform::TsvTable seed0612 = datapages::SeedTable("ZUNT0612_ErrDeal");
    const int count0612 = static_cast<int>(seed0612.rows.size());

    // Without a connection, and for the 40-floor variant, the page falls back to the ZUNT0612
    // button and its faults. ZUNT0920 gets its button ticked although that button is disabled for
    // the user, and its tree holds no faults.
    const struct {
        const char* what;
        int kind;
        int tickedRadio;
        int faults;
    } cases[] = {
        {"no connection yet", DM_NONE, DM_ZUNT0612, count0612},
        {"ZUNT0612", DM_ZUNT0612, DM_ZUNT0612, count0612},
        {"its 40-floor variant", DM_ZUNT0612_40FLOOR, DM_ZUNT0612, count0612},
        {"ZUNT0920: the root only", DM_ZUNT0920, DM_ZUNT0920, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.kind);
        // Checks all three buttons, so a second ticked one would fail as well as a wrong one.
        for (const int radio : {DM_ZUNT0408, DM_ZUNT0612, DM_ZUNT0920})
            EXPECT_EQ(page->ModelRadio(radio)->isChecked(), radio == c.tickedRadio) << radio;
        EXPECT_EQ(page->RootItem()->childCount(), c.faults);
        EXPECT_FALSE(page->ModelRadio(DM_ZUNT0920)->isEnabled());
    }

    // A later connection changes nothing; the radio buttons do.
    Open(DM_ZUNT0612);
    // Open has already loaded once, so this second load with another connected kind must keep the
    // ZUNT0612 button and tree.
    page->m_nDeviceModel = DM_ZUNT0408;
    page->LoadFaultInfo();
    EXPECT_TRUE(page->ModelRadio(DM_ZUNT0612)->isChecked());
    EXPECT_EQ(page->RootItem()->childCount(), count0612);
    page->ModelRadio(DM_ZUNT0408)->click();
    EXPECT_TRUE(page->ModelRadio(DM_ZUNT0408)->isChecked());
    EXPECT_FALSE(page->ModelRadio(DM_ZUNT0612)->isChecked());
    EXPECT_EQ(TreeCodes(), codes0408);
    // Changing the model also shows its first fault at once, without a click in the tree. The name
    // comes from the column without suffix because the fixture starts in Chinese.
    EXPECT_EQ(page->NameEdit()->Text().toStdString(),
              SeedCell(datapages::SeedTable("ZUNT0408_ErrDeal"), datapages::SeedTable("ZUNT0408_ErrDeal").rows.at(0),
                       "ErrName"));
    page->ModelRadio(DM_ZUNT0612)->click();
    EXPECT_EQ(page->RootItem()->childCount(), count0612);
}

TEST_F(FaultHelpPageTest, TheRootKeepsTheShownFaultAndARepeatedCodeShowsItsFirstEntry)
{
    // A second E02 row after the last one, with texts of its own.
    Execute("INSERT INTO ZUNT0612_ErrDeal (ErrCount, ErrName, ErrCause, ErrDeal, ErrLevel) "
            "VALUES ('E02', 'second', 'other cause', 'other remedy', 9)");
    // Opened after the insert so that the load sees the added row. DM_NONE leads to ZUNT0612, the
    // table the row went into.
    Open(DM_NONE);
    std::vector<QTreeWidgetItem*> e02;
    for (int i = 0; i < page->RootItem()->childCount(); ++i)
        if (page->RootItem()->child(i)->text(0) == QStringLiteral("E02"))
            e02.push_back(page->RootItem()->child(i));
    // Both rows stay in the tree as entries of their own; only the texts shown for them are the
    // same.
    ASSERT_EQ(e02.size(), 2u);

    page->Tree()->setCurrentItem(e02.front());
    const QString name = page->NameEdit()->Text();
    const QString details = page->DetailsEdit()->Text();
    // The selection leaves the first E02 before going to the second, which must then show the
    // first one's name and details instead of 'second' and 'other cause'.
    page->Tree()->setCurrentItem(page->RootItem()->child(0));
    page->Tree()->setCurrentItem(e02.back());
    EXPECT_EQ(page->NameEdit()->Text(), name);
    EXPECT_EQ(page->DetailsEdit()->Text(), details);
    EXPECT_FALSE(details.contains(QStringLiteral("other cause")));

    // The root is a heading without a fault, so selecting it must neither clear the boxes nor
    // change them.
    page->Tree()->setCurrentItem(page->RootItem());
    EXPECT_EQ(page->NameEdit()->Text(), name);
    EXPECT_EQ(page->DetailsEdit()->Text(), details);
}

} // namespace
