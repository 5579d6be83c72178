#include "ui/owner_naming_dialog.h"

#include "map/facts.h"
#include "ui/facts.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace senki {

namespace {

// The characters (code points) of `text`, as the names file counts them.
qsizetype characterCount(QStringView text)
{
    return text.toUcs4().size();
}

// The length of the character that ends at `end` of `text`: 2 for a surrogate pair.
qsizetype lengthBefore(QStringView text, qsizetype end)
{
    return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? 2 : 1;
}

// Holds a name to kMaxOwnerNameLength characters as the names file counts
// them (QLineEdit's maxLength counts UTF-16 units, and cuts a pair in two):
// what is typed or pasted beyond is cut where it was put.
class NameLengthValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        for (qsizetype excess = characterCount(input) - kMaxOwnerNameLength; excess > 0; --excess) {
            // Before the cursor, where the edit ends; at the end for text set before the cursor.
            const qsizetype end = pos > 0 ? pos : input.size();
            const qsizetype length = lengthBefore(input, end);
            input.remove(end - length, length);
            if (pos > 0)
                pos -= int(length);
        }
        return Acceptable;
    }
};

}  // namespace

OwnerNamingDialog::OwnerNamingDialog(QWidget* parent, std::uint8_t owner, const OwnerNaming& current,
                                     std::optional<Rgb> gameColour)
    : QDialog(parent),
      gameColour_(gameColour),
      chosen_(current.colour)
{
    setObjectName(QStringLiteral("ownerNamingDialog"));
    setWindowTitle(QString::fromUtf8(kOwnerNameText).arg(owner));
    name_ = new QLineEdit(QString::fromStdString(current.name), this);
    name_->setObjectName(QStringLiteral("ownerName"));
    name_->setValidator(new NameLengthValidator(name_));
    name_->setPlaceholderText(QString::fromUtf8(kOwnerNameText).arg(owner));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("名前:"), name_);
    if (gameColour_) {
        colour_ = new QPushButton(this);
        colour_->setObjectName(QStringLiteral("ownerColour"));
        connect(colour_, &QPushButton::clicked, this, [this] {
            const QColor picked = QColorDialog::getColor(QColor::fromRgb(chosen_.value_or(*gameColour_)), this,
                                                         QStringLiteral("色を選ぶ"));
            if (picked.isValid())
                chosen_ = picked.rgb() & 0xFFFFFFu;
            showColour();
        });
        gameColourButton_ = new QPushButton(QString::fromUtf8(kGameColourText), this);
        connect(gameColourButton_, &QPushButton::clicked, this, [this] {
            chosen_.reset();
            showColour();
        });
        auto* colours = new QHBoxLayout;
        colours->addWidget(colour_);
        colours->addWidget(gameColourButton_);
        form->addRow(QStringLiteral("色:"), colours);
        showColour();
    } else {
        form->addRow(QStringLiteral("色:"), new QLabel(QStringLiteral("地図に色なし"), this));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void OwnerNamingDialog::showColour()
{
    const Rgb shown = chosen_.value_or(*gameColour_);
    QPixmap swatch(16, 16);
    swatch.fill(QColor::fromRgb(shown));
    colour_->setIcon(QIcon(swatch));
    colour_->setText(QString::fromStdString(colourText(shown)));
    gameColourButton_->setEnabled(chosen_.has_value());
}

OwnerNaming OwnerNamingDialog::naming() const
{
    return {name_->text().trimmed().toStdString(), chosen_};
}

}  // namespace senki
