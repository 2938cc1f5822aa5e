// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comparison window: the open case under today's law, regime by regime, beside the
// original rules' tax. It shows the five amounts, takes the case's optional details (dates,
// the building), says in the window what is wrong with an entry, and copies its table as
// tab-separated text. It grows with what it shows as far as the screen allows, then scrolls.


#include <array>
#include <optional>

#include "analysis/analysis_window.h"
#include "document/case_answer.h"
#include "document/case_document.h"
#include "engine/message.h"
#include "engine/sale_tax.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTableView;

namespace quovel {

class ComparisonModel;
class FieldWidths;
class FieldMessage;
class MoveGroup;
class OwnersEditor;
class ReturnView;

class ComparisonWindow : public AnalysisWindow {
    Q_OBJECT
public:
    // A window of its own over parent; it edits document's details. The engine's texts are
    // shown in language, the window's own through the installed translation.
    ComparisonWindow(CaseDocument& document, Language language, QWidget* parent);

    // The case changed outside the window (new, open, preconditions, results): show it again.
    // An entry that is still wrong gives way to the case's details.
    void refresh();

    // The table as tab-separated text with its headings; empty while nothing can be computed.
    QString tableText() const;
    void copyTable() const;


    // The figures for the return of the case as it stands, in a window of their own.
    void showReturnFigures();
    // Whether the report gets the return's figures as a second page, and for which regime
    // (the one chosen in their window; the best applicable one while none is).
    bool returnPageWanted() const;
    std::optional<Scenario> returnRegime() const;

signals:
    // The details entered changed the case (its document is modified): the one place that
    // keeps the case (its recovery file, the other windows) hears of it.
    void caseEdited();

private:
    enum Field {
        Acquired, Sold, MovedIn, Building, StructureKind, BuiltYear, Area,
        Owners, MovedOut, ClaimedIn, Inherited, Addition, Heirs, LoanBalance, TaxableIncome, kFieldCount
    };
    enum Check { RelatedBuyer, NoDeduction, VacantHome, DesignatedCity, ReplacementLoan, kCheckCount };

    struct Entry {
        std::optional<CaseDetails> details;         // none while an entry is wrong
        std::array<QString, kFieldCount> messages;  // what is wrong, per field
    };

    void buildLayout();
    QWidget* buildSituation(FieldWidths& widths, int messageRoom);
    // The acquisition date's label says whose day it is after an inheritance or a gift.
    void labelAcquired();
    void showDetails(const CaseDetails& details);
    Entry readEntry() const;
    // Takes valid entries into the case, then computes and shows the table.
    void entryEdited();
    void showMessages(const std::array<QString, kFieldCount>& messages);
    void clearResults(const QString& why);
    // The best line, the hint and the basis, for assistive technology.
    void describeTable();
    // The return's figures follow the table.
    void updateReturnView();
    // The tax's parts folded unless asked for; rows with nothing in them hidden.
    void showRows();

    CaseDocument& doc_;
    Language language_;
    std::array<QLineEdit*, 5> amounts_{};
    std::array<QLineEdit*, kFieldCount> dateAndCost_{};  // every field but StructureKind
    QComboBox* structure_;
    QCheckBox* boughtUsed_;  // with the year built and the area
    QComboBox* acquiredBy_;
    QLabel* acquiredLabel_;
    std::array<QCheckBox*, kCheckCount> checks_{};
    QLabel* situation_;
    QLabel* household_;
    QCheckBox* showParts_;
    QLabel* answer_;  // what was not checked, the deferral, the loss, the return
    std::array<FieldMessage*, kFieldCount> messages_{};
    OwnersEditor* ownersEditor_;
    MoveGroup* move_;  // the new home and its loan credit
    ComparisonModel* model_;
    QTableView* table_;
    QLabel* best_;
    QLabel* hint_;
    QLabel* basis_;
    QScrollArea* scroll_;  // the window grows within the screen, then this scrolls
    std::optional<CaseAnswer> answered_;  // the case answered, while it can be
    ReturnView* returnView_ = nullptr;
    QCheckBox* returnPage_ = nullptr;
};

}  // namespace quovel
