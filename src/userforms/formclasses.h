#pragma once
// What a stored interview form may contain: the classes a site's designer
// places (and the interview form's own parts), the properties each class
// keeps with the kind of value they take, and the handlers of the
// interview form that an event may be bound to. A stored form naming
// anything else is refused with a message that names it, before any of it
// is shown.
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

#include <stdexcept>

#include "userforms/componentstream.h"

namespace hv::forms {

class UserFormRefused : public std::runtime_error {
 public:
  // `reason`: what is not allowed, in words that fit after "cannot be
  // used: " whatever is being checked (a stored form, a paste).
  explicit UserFormRefused(const QString &message, const QString &reason = QString())
      : std::runtime_error(message.toStdString()), reason_(reason) {}
  const QString &reason() const { return reason_; }

 private:
  QString reason_;
};

// The root class of a stored interview form and the names of its own parts.
inline constexpr char kInterviewClass[] = "TfrmClassificationInterview";
inline constexpr char kScrollBoxName[] = "sbxClassificationForm";
inline constexpr char kDataSourceName[] = "dsDataSource";
inline constexpr char kDesignerName[] = "cmpFormDesigner";
inline constexpr char kMainMenuName[] = "MainMenu1";
inline constexpr char kEmpLookupName[] = "dsEmpLookUpDataSet";

enum class PropertyKind {
  Integer,
  Text,
  Ident,      // an enumeration value, a colour or a cursor by name
  Colour,     // a colour name or a number
  Boolean,
  Strings,    // a list of texts
  Set,
  Binary,
  Component,  // another component of the form, by name
  Kept,       // kept and written back as stored; not shown in the inspector
};

struct PropertyInfo {
  QByteArray name;
  PropertyKind kind;
};

// The 19 classes a stored form may hold (the designer's palette and its
// holders), in the order the streaming system registers them.
const QStringList &StreamClasses();
// Makes the stream classes known (idempotent); true once registered.
void RegisterStreamClasses();
bool StreamClassesRegistered();

// The properties a class keeps, in the inspector's order; empty for a class
// that is not allowed.
const QList<PropertyInfo> &ClassProperties(const QString &className);
const PropertyInfo *FindClassProperty(const QString &className, const QByteArray &property);
bool IsDataControlClass(const QString &className);
bool HasDataSourceProperty(const QString &className);
bool HasLookupTableProperty(const QString &className);
bool IsVisualClass(const QString &className);
// Classes that hold other controls (group box, panel, scroll box).
bool IsContainerClass(const QString &className);

// Positions and sizes: a control lies within -32768 .. 32767 and is at
// most 32767 pixels wide and high (what the suite's Windows programs can
// show); the range of a position or size property, false for any other.
inline constexpr int kMinPosition = -32768;
inline constexpr int kMaxPosition = 32767;
inline constexpr int kMaxExtent = 32767;
bool GeometryRange(const QByteArray &property, qint64 *min, qint64 *max);

// Pictures (a TImage's Picture.Data): every picture of a form together
// decodes to at most this many pixels (4,096 x 4,096; 64 MB in the screen's
// colours). A site's logos and signatures take a fraction of it; beyond it
// a handful of small streams took gigabytes. A picture is decoded once, at
// its own size, and painted at the size its control shows only.
inline constexpr qint64 kMaxFormPicturePixels = 4096LL * 4096;
// The image file a stored picture holds (after its class name and, for
// bitmaps and JPEG images, its length); empty when it holds none.
QByteArray PictureImageData(const QByteArray &pictureData);
// The size a stored picture decodes to, read from the image's header
// without decoding it; invalid when the header does not say.
QSize PictureSize(const QByteArray &pictureData);
// A picture file as an Image stores it (Picture.Data): its class name, then
// the file, a bitmap's or JPEG image's after its length. PNG, JPEG, bitmap
// and icon files; empty for a file of any other kind.
QByteArray PictureDataOfFile(const QByteArray &file);
// The pixels the pictures of a component and everything it holds decode to.
qint64 PicturePixels(const StreamComponent &c);
// Raises UserFormRefused when pictures of that many pixels are more than a
// form may hold.
void CheckPicturePixels(qint64 pixels);

// Data fields: what the form designer offers a data control is the
// catalogue of its form type (cfg_userdef_formfields), per kind of control
// (1 text, 2 memo, 3 check box, 4 combo box, 5 picture, 6 radio group,
// 7 date and time, 8 lookup); the kind of a data control class (0 for a
// class that shows no data field).
int DataFieldKind(const QString &className);
// The catalogue of a form type: the field names offered per kind.
using FieldCatalogue = QHash<int, QStringList>;
// The interview's own keys (the booking, the person, the row): a control
// bound to one would move the interview to another booking or person, or
// rewrite its key, so no form binds them, whatever the catalogue says.
const QStringList &InterviewKeyFields();
// Raises UserFormRefused for the first control of the component (or
// anything it holds) bound to one of the interview's keys, then for the
// first one bound to a field the catalogue does not offer its kind.
void CheckDataFields(const StreamComponent &c, const FieldCatalogue &catalogue);
// Raises UserFormRefused for the first control bound to one of the
// interview's keys.
void CheckKeyFields(const StreamComponent &c);
// Whether the catalogue offers the field to a data control of that class
// (an empty field, bound to nothing, is offered).
bool OfferedDataField(const FieldCatalogue &catalogue, const QString &className, const QString &field);
// The controls (of the component or anything it holds) bound to a field
// the catalogue does not offer their kind, each in words naming the
// control and the field; empty when there is none. A catalogue that lost a
// field leaves a stored form with such controls: the form is shown with
// them bound to nothing, and the designer can bind them again or remove
// them.
QStringList UnofferedDataFields(const StreamComponent &c, const FieldCatalogue &catalogue);

// The value a Boolean property has where the stored form does not name it
// (the classes' own defaults).
bool DefaultBoolean(const QString &className, const QByteArray &property);

// The handlers of the interview form that events may be bound to.
const QStringList &PublishedHandlers();

// Checks a whole stored form (root and every component, property, position
// and size, and event binding); raises UserFormRefused naming the first
// thing not allowed.
void ValidateInterviewForm(const StreamComponent &root);
// Checks components that are to be placed on the form (pasted): the same
// rules for the designer's classes.
void ValidatePastedComponent(const StreamComponent &component);

}  // namespace hv::forms
