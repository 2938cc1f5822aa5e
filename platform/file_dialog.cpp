// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_dialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/file_names.h"
#include "platform/template_dialog.h"

namespace fs = std::filesystem;

namespace quovel {

namespace {

QString fromNative(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
std::string toNative(const QString& text) { return QFile::encodeName(text).toStdString(); }

fs::path currentDirectory() {
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? fs::path() : here;
}

bool changeDirectory(const fs::path& directory) {
    std::error_code ec;
    fs::current_path(directory, ec);
    return !ec;
}

// Each list entry keeps its name's own bytes: the text shown may have lost some in decoding.
constexpr int kNameRole = Qt::UserRole;

// `heard`, when given, is what a screen reader says instead of `shown`.
void addEntry(QListWidget* list, const std::string& name, const QString& shown, const QString& heard = {}) {
    // Complete before it joins the list: a change to a listed item costs a view update each.
    auto* item = new QListWidgetItem(shown);
    item->setToolTip(shown);
    if (!heard.isEmpty()) item->setData(Qt::AccessibleTextRole, heard);
    item->setData(kNameRole, QByteArray::fromStdString(name));
    list->addItem(item);
}

// The list entry that put its text into the name field, until the user edits the field.
struct Pick {
    std::string name;
    bool isDirectory = false;
    QString shown;
};

class FileDialog final : public TemplateDialog {
public:
    FileDialog(const DialogTemplate& t, QWidget* parent, const std::string& firstPattern);

    const std::string& chosenPath() const { return chosen_; }

    // OK, Enter and a double click all come here with the name field's text.
    void accept() override;

private:
    void setUpList(QListWidget* list);
    void pick(QListWidgetItem* item);
    void act(const NameAction& action);
    // The directory is read when the dialog moves; a new pattern in the same one only filters.
    void showDirectory(bool reread);
    void refuse();

    QLineEdit* nameField_;
    QLabel* directoryText_;
    QListWidget* fileList_;  // the open dialog's only
    QListWidget* directoryList_;
    std::string pattern_ = "*.*";
    fs::path listed_;
    DirectoryContents contents_;
    std::optional<Pick> picked_;
    std::string chosen_;
};

FileDialog::FileDialog(const DialogTemplate& t, QWidget* parent, const std::string& firstPattern)
    : TemplateDialog(t, parent),
      nameField_(control<QLineEdit>(kFileNameField)),
      directoryText_(control<QLabel>(kDirectoryText)),
      fileList_(control<QListWidget>(kFileList)),
      directoryList_(control<QListWidget>(kDirectoryList)) {
    const NameAction first = interpretPattern(firstPattern, currentDirectory());
    if (first.kind == NameAction::Kind::Filter && changeDirectory(first.directory)) pattern_ = first.pattern;
    if (fileList_) setUpList(fileList_);
    setUpList(directoryList_);
    connect(nameField_, &QLineEdit::textEdited, this, [this] { picked_.reset(); });
    showDirectory(true);
}

void FileDialog::setUpList(QListWidget* list) {
    list->setSortingEnabled(false);  // the entries come sorted, with "[..]" first
    list->setUniformItemSizes(true);  // one line each; spares measuring every entry
    // A long name is shortened in the middle, where it tells least, and shown whole as a tip.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideMiddle);

    connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty()) pick(selected.front());
    });
    connect(list, &QListWidget::itemClicked, this, &FileDialog::pick);
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        pick(item);
        // Once the view is done with the click: a move refills the list under it.
        QMetaObject::invokeMethod(this, [this] { accept(); }, Qt::QueuedConnection);
    });
}

void FileDialog::pick(QListWidgetItem* item) {
    const bool isDirectory = item->listWidget() == directoryList_;
    picked_ = Pick{item->data(kNameRole).toByteArray().toStdString(), isDirectory, item->text()};
    nameField_->setText(item->text());
}

void FileDialog::showDirectory(bool reread) {
    const fs::path here = currentDirectory();
    if (reread || here != listed_) {
        contents_ = readDirectory(here).value_or(DirectoryContents{});
        listed_ = here;
        const QSignalBlocker quiet(directoryList_);
        directoryList_->clear();
        for (const std::string& name : contents_.directories) {
            // Without the brackets: the list's name says these are directories.
            const QString plain = fromNative(name);
            addEntry(directoryList_, name, u'[' + plain + u']', plain);
        }
    }
    const QString shown = fromNative(here.native());
    directoryText_->setToolTip(shown);
    directoryText_->setAccessibleName(shown);  // whole, where the picture shortens it
    nameField_->setAccessibleDescription(shown);  // heard with the field: where a name goes
    directoryText_->setText(directoryText_->fontMetrics().elidedText(shown, Qt::ElideLeft, directoryText_->width()));

    if (fileList_) {
        const QSignalBlocker quiet(fileList_);
        fileList_->clear();
        for (const std::string& name : contents_.files) {
            if (listsFile(pattern_, name)) addEntry(fileList_, name, fromNative(name));
        }
    }

    picked_.reset();
    nameField_->setText(fromNative(pattern_));
    nameField_->selectAll();
    nameField_->setFocus();
}

void FileDialog::refuse() {
    QApplication::beep();
    nameField_->setFocus();
    nameField_->selectAll();
}

void FileDialog::accept() {
    // Enter in a list takes the entry under its cursor, even one never selected.
    if (auto* list = qobject_cast<QListWidget*>(focusWidget()); list && list->currentItem()) pick(list->currentItem());
    if (picked_ && picked_->shown == nameField_->text()) {
        act(interpretEntry(picked_->name, picked_->isDirectory, currentDirectory()));
    } else {
        act(interpretName(toNative(nameField_->text()), currentDirectory()));
    }
}

void FileDialog::act(const NameAction& action) {
    switch (action.kind) {
    case NameAction::Kind::Malformed:
        refuse();
        return;
    case NameAction::Kind::Filter:
    case NameAction::Kind::Move:
        if (!changeDirectory(action.directory)) return refuse();
        if (action.kind == NameAction::Kind::Filter) pattern_ = action.pattern;
        showDirectory(action.kind == NameAction::Kind::Move);
        return;
    case NameAction::Kind::Choose:
        chosen_ = action.file.native();
        TemplateDialog::accept();
        return;
    }
}

}  // namespace

FileDialogResult runFileDialog(QWidget* parent, int templateNumber, std::string& pathBuffer) {
    const DialogTemplate* t = fileTemplate(templateNumber);
    if (t == nullptr) return FileDialogResult::NoSuchTemplate;
    FileDialog dialog(*t, parent, pathBuffer);
    if (dialog.exec() != QDialog::Accepted) return FileDialogResult::Cancelled;
    pathBuffer = dialog.chosenPath();
    return FileDialogResult::Chosen;
}

}  // namespace quovel
