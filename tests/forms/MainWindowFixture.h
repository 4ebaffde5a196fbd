#pragma once

// The main window on a knowledge base in a temporary folder, with its own engine configuration
// and INI file, and the steps a user takes in it: keys, tab clicks and picks in the category box.
#include "components/Aliasman.h"
#include "forms/Main.h"
#include "forms/Options.h"
#include "toolkit/Application.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/TabbedNotebook.h"

#include "support/Input.h"
#include "support/Printers.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include <filesystem>
#include <ostream>
#include <vector>

namespace programtest {

class MainWindowTest : public testing::Test
{
protected:
    void Open(const std::vector<Record>& records)
    {
        WriteKnowledgeBase(m_dir / "qa.db", records);
        OpenWindow();
    }
    // The sample knowledge base the build wrote beside the program.
    void OpenSample()
    {
        std::filesystem::copy_file(std::filesystem::path(VELLUMAR_BINARY_DIR) / "bin" / "qa.db",
                                   m_dir / "qa.db");
        OpenWindow();
    }
    void SetUp() override { Open(SampleRecords()); }

    // As start-up does it: the alias, the main window, then the Options window, in the
    // application that is current.
    void OpenWindow()
    {
        {
            TAliasManager aliases(nullptr);
            if (!aliases.IsAlias(QStringLiteral("Vellumar"))) {
                aliases.AddStandardAlias(QStringLiteral("Vellumar"), DirText());
            }
        }
        TMainForm::SetIniFileName(IniFile());
        Application->CreateForm(&MainForm);
        m_form = MainForm;
        if (m_withOptionsForm && !OptionsForm) {
            Application->CreateForm(&OptionsForm);
        }
        m_form->Show();
        m_form->Widget()->activateWindow();
        testsupport::Pump();
    }

    QString DirText() const { return QString::fromStdString(m_dir.Path().string() + "/"); }
    QString IniFile() const { return QString::fromStdString((m_dir / "vellumar.INI").string()); }

    // A key pressed and released in the window, with the focus wherever it is.
    void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form->Widget();
        testsupport::SendKey(target, key, QString(), modifiers);
        testsupport::Pump();
    }

    void ClickTab(int index)
    {
        const TRect tab = m_form->TabbedNotebook1->TabRect(index);
        testsupport::ClickAt(*m_form->TabbedNotebook1, (tab.Left + tab.Right) / 2,
                             (tab.Top + tab.Bottom) / 2);
        testsupport::Pump();
    }

    // Opens the category box's list and clicks the entry, as a user picks it.
    void Pick(const QString& entry)
    {
        auto* box = static_cast<QComboBox*>(m_form->CategoryComboBox->Widget());
        const int row = box->findText(entry);
        ASSERT_GE(row, 0) << entry.toStdString();
        m_form->CategoryComboBox->SetDroppedDown(true);
        testsupport::Pump();
        QAbstractItemView* view = box->view();
        const QModelIndex index = box->model()->index(row, 0);
        view->scrollTo(index);
        testsupport::Pump();
        const QPoint at = view->visualRect(index).center();
        testsupport::SendMouse(view->viewport(), QEvent::MouseButtonPress, at);
        testsupport::SendMouse(view->viewport(), QEvent::MouseButtonRelease, at);
        testsupport::Pump();
    }

    struct RecordItems
    {
        bool next, prior, first, last;
        friend bool operator==(const RecordItems&, const RecordItems&) = default;
        friend std::ostream& operator<<(std::ostream& out, const RecordItems& r)
        {
            return out << "next " << r.next << " prior " << r.prior << " first " << r.first << " last "
                       << r.last;
        }
    };
    RecordItems Items() const
    {
        return {m_form->Next1->Enabled(), m_form->Prior1->Enabled(), m_form->First1->Enabled(),
                m_form->Last1->Enabled()};
    }

    testsupport::TempDir m_dir;
    testsupport::EngineOnOwnConfig m_engine{m_dir / "engine.cfg"};
    TApplication m_app;
    TDialogScript m_script;
    TMainForm* m_form{nullptr};
    bool m_withOptionsForm{true};
};

} // namespace programtest
