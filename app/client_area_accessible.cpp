// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/client_area_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <vector>

#include "app/client_area.h"
#include "app/results_reading.h"
#include "display/graph_layout.h"
#include "display/table_layout.h"

namespace quovel {

namespace {

constexpr int kTableColumns = kScenarioCount + 1;  // the row headings, then the regimes
constexpr int kTableChildren = (kRowCount + 1) * kTableColumns;  // a heading row, then the rows
constexpr int kLineHeight = 16;
constexpr int kTableChild = 0;
constexpr int kGraphChild = 1;
constexpr int kNoticeChild = 2;
constexpr int kAreaChildren = 3;

// A part of the client area without a widget of its own: it lives as long as its parent
// interface, which registers it and deletes it.
class AreaPart : public QAccessibleInterface {
public:
    AreaPart(ClientArea* area, QAccessible::Id parent) : area_(area), parent_(parent) {}

    bool isValid() const override { return !area_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return area_ ? area_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::accessibleInterface(parent_); }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!area_) return {};
        const QRect r = areaRect();
        return {area_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !shown();
        return s;
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y)) return c;
        }
        return nullptr;
    }

protected:
    virtual QRect areaRect() const = 0;  // in the area's pixels
    virtual bool shown() const = 0;

    QPointer<ClientArea> area_;
    QAccessible::Id parent_;
};

// Children registered on first use (a parent has its id only once it is registered itself)
// and deleted with their parent.
class ChildIds {
public:
    ~ChildIds() {
        for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }
    template <typename Make>
    QAccessibleInterface* at(int index, int count, Make make) {
        if (index < 0 || index >= count) return nullptr;
        if (ids_.empty()) {
            for (int i = 0; i < count; ++i) ids_.push_back(QAccessible::registerAccessibleInterface(make(i)));
        }
        return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]);
    }
    int indexOf(const QAccessibleInterface* child) const {
        for (std::size_t i = 0; i < ids_.size(); ++i) {
            if (QAccessible::accessibleInterface(ids_[i]) == child) return static_cast<int>(i);
        }
        return -1;
    }

private:
    std::vector<QAccessible::Id> ids_;
};

QRect qRect(const Rect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

QAccessible::Id idOf(const QAccessibleInterface* iface) {
    return QAccessible::uniqueId(const_cast<QAccessibleInterface*>(iface));
}

// One place of the table's grid: row 0 holds the unit and the column headings, column 0 the
// row headings; the others are the cells.
class TablePlace : public AreaPart, public QAccessibleTableCellInterface {
public:
    TablePlace(ClientArea* area, QAccessible::Id table, int gridRow, int gridColumn)
        : AreaPart(area, table), gridRow_(gridRow), gridColumn_(gridColumn) {}

    QAccessible::Role role() const override {
        if (gridRow_ == 0) return QAccessible::ColumnHeader;
        return gridColumn_ == 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }
    QString text(QAccessible::Text t) const override {
        if (!shown()) return {};
        if (t == QAccessible::Name) {
            if (gridRow_ == 0) return gridColumn_ == 0 ? unitText(area_->language()) : spokenColumnHeading(scenario(), area_->language());
            if (gridColumn_ == 0) return rowHeading(row(), area_->language());
            return cellText(*area_->shownTable(), scenario(), row());
        }
        if (t == QAccessible::Description && isCell()) return cellFigure(*area_->shownTable(), scenario(), row());
        return {};
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type != QAccessible::TableCellInterface || !isCell()) return nullptr;
        return static_cast<QAccessibleTableCellInterface*>(this);
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {place(0, gridColumn_)}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {place(gridRow_, 0)}; }
    int columnIndex() const override { return gridColumn_ - 1; }
    int rowIndex() const override { return gridRow_ - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

protected:
    bool shown() const override { return area_ && area_->shownTable(); }
    QRect areaRect() const override {
        const int top = gridRow_ == 0 ? kLineY[0] : kLineY[static_cast<std::size_t>(kFirstRowLine + gridRow_ - 1)];
        const int height = gridRow_ == 0 ? kLineY[kFirstRowLine] - kLineY[0] : kLineHeight;
        if (gridColumn_ == 0) {
            return {kLabelColumnX, top, kScenarioColumnX[0] - kHeadingIndent - kLabelColumnX, height};
        }
        const int column = kScenarioColumnX[static_cast<std::size_t>(gridColumn_ - 1)];
        if (gridRow_ == 0) return {column - kHeadingIndent, top, (kCellChars + 1) * kCharWidth, height};
        return {column, top, kCellChars * kCharWidth, height};
    }

private:
    bool isCell() const { return gridRow_ > 0 && gridColumn_ > 0; }
    Scenario scenario() const { return static_cast<Scenario>(gridColumn_ - 1); }
    ResultRow row() const { return static_cast<ResultRow>(gridRow_ - 1); }
    QAccessibleInterface* place(int gridRow, int gridColumn) const {
        QAccessibleInterface* t = parent();
        return t ? t->child(gridRow * kTableColumns + gridColumn) : nullptr;
    }

    int gridRow_;
    int gridColumn_;
};

class ResultsTable : public AreaPart, public QAccessibleTableInterface {
public:
    using AreaPart::AreaPart;

    QAccessible::Role role() const override { return QAccessible::Table; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return shown() ? tableName() : noResultsText();
        if (t == QAccessible::Description && shown()) return unitText(area_->language());
        return {};
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    int childCount() const override { return shown() ? kTableChildren : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index >= childCount()) return nullptr;
        const QAccessible::Id self = idOf(this);
        return children_.at(index, kTableChildren, [this, self](int i) {
            return new TablePlace(area_, self, i / kTableColumns, i % kTableColumns);
        });
    }
    int indexOfChild(const QAccessibleInterface* c) const override { return children_.indexOf(c); }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
        return child((row + 1) * kTableColumns + column + 1);
    }
    int rowCount() const override { return shown() ? kRowCount : 0; }
    int columnCount() const override { return shown() ? kScenarioCount : 0; }
    QString columnDescription(int column) const override {
        return column >= 0 && column < columnCount() ? spokenColumnHeading(static_cast<Scenario>(column), area_->language()) : QString();
    }
    QString rowDescription(int row) const override {
        return row >= 0 && row < rowCount() ? rowHeading(static_cast<ResultRow>(row), area_->language()) : QString();
    }
    // Nothing in the table can be selected.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells read the area each time; nothing is cached to drop.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

protected:
    bool shown() const override { return area_ && area_->shownTable(); }
    QRect areaRect() const override { return qRect(kTableBand); }

private:
    mutable ChildIds children_;
};

class GraphBar : public AreaPart {
public:
    GraphBar(ClientArea* area, QAccessible::Id graph, int index) : AreaPart(area, graph), index_(index) {}

    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !shown()) return {};
        return graphItems(area_->shownGraph()->grid, area_->language()).value(index_);
    }

protected:
    bool shown() const override { return area_ && area_->shownGraph(); }
    // The bar's whole slot, from the top of a full bar down to the baseline.
    QRect areaRect() const override {
        const int left = index_ == 0 ? kRevenueSlotLeft : kTaxSlotLeft[static_cast<std::size_t>(index_ - 1)];
        return {kGraphOriginX + left, kGraphOriginY + kFullTop, kBarWidth, kFullHeight};
    }

private:
    int index_;
};

class ResultsGraph : public AreaPart {
public:
    using AreaPart::AreaPart;

    QAccessible::Role role() const override { return QAccessible::List; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return shown() ? graphName() : noResultsText();
        return {};
    }
    int childCount() const override { return shown() ? kGraphItemCount : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index >= childCount()) return nullptr;
        const QAccessible::Id self = idOf(this);
        return children_.at(index, kGraphItemCount, [this, self](int i) { return new GraphBar(area_, self, i); });
    }
    int indexOfChild(const QAccessibleInterface* c) const override { return children_.indexOf(c); }

protected:
    bool shown() const override { return area_ && area_->shownGraph(); }
    QRect areaRect() const override { return qRect(kGraphPanel); }

private:
    mutable ChildIds children_;
};

// What the results command announces. Qt 6.4 sends a name change to AT-SPI without the new
// name, so screen readers stay silent on it; a notification that shows is spoken.
class ResultsNotice : public AreaPart {
public:
    using AreaPart::AreaPart;

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        return shown() ? resultsSummary(area_->shownTable()->grid, area_->language()) : noResultsText();
    }

protected:
    bool shown() const override { return area_ && area_->shownTable(); }
    QRect areaRect() const override { return qRect(kTableBand); }
};

// The area itself: its name says whether there are results; the table, the graph and the
// notice of new results are its children.
class ClientAreaAccessible : public QAccessibleWidget {
public:
    explicit ClientAreaAccessible(ClientArea* area) : QAccessibleWidget(area, QAccessible::Pane) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const auto& table = area()->shownTable();
        return table ? resultsSummary(table->grid, area()->language()) : noResultsText();
    }
    int childCount() const override { return kAreaChildren; }
    QAccessibleInterface* child(int index) const override {
        const QAccessible::Id self = idOf(this);
        auto* area = const_cast<ClientArea*>(this->area());
        return children_.at(index, kAreaChildren, [area, self](int i) -> QAccessibleInterface* {
            if (i == kTableChild) return new ResultsTable(area, self);
            if (i == kGraphChild) return new ResultsGraph(area, self);
            return new ResultsNotice(area, self);
        });
    }
    int indexOfChild(const QAccessibleInterface* c) const override { return children_.indexOf(c); }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y)) return c;
        }
        return nullptr;
    }

private:
    const ClientArea* area() const { return static_cast<const ClientArea*>(widget()); }

    mutable ChildIds children_;
};

QAccessibleInterface* clientAreaFactory(const QString&, QObject* object) {
    if (auto* area = qobject_cast<ClientArea*>(object)) return new ClientAreaAccessible(area);
    return nullptr;
}

void announce(QAccessibleInterface* iface, QAccessible::Event type) {
    if (!iface) return;
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void installClientAreaAccessibility() { QAccessible::installFactory(clientAreaFactory); }

void announceTableChanged(ClientArea* area) {
    if (!QAccessible::isActive()) return;  // nobody listens: no interface needs to be made
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
    if (!iface) return;
    if (QAccessibleInterface* table = iface->child(kTableChild)) {
        QAccessibleTableModelChangeEvent reset(table, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
        announce(table, QAccessible::NameChanged);
    }
    announce(iface, QAccessible::NameChanged);
    announce(iface->child(kNoticeChild), QAccessible::ObjectShow);
}

void announceGraphChanged(ClientArea* area) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
    if (!iface) return;
    // Not ObjectReorder: Qt 6.4 sends that over AT-SPI with a signature clients drop.
    announce(iface->child(kGraphChild), QAccessible::NameChanged);
}

}  // namespace quovel
