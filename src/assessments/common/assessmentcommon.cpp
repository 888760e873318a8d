void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

jvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

_void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

+void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

+void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

0void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

_void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

+void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

_void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

#void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

|void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

|void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

yvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

<void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

>void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

yvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

[void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

]void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

|void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

|void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

yvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

'void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

!void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

?void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Yvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

!void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

=void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Yvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

yvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

!void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

*void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

-void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

>void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

zvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

-void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

>void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

*void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

&void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Wvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

*void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

yvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

{void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Qvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

"void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

fvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

!void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

bvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

|void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

|void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

!void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

|void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

|void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

!void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

-void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

>void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

uvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

kvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

-void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

>void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

Evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

,void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

rvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

dvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ivoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

lvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

ovoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

gvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

.void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

xvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

(void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

)void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

;void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

}void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

/void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

pvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

cvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

 void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

hvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

vvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

:void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

avoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

mvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

evoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

nvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

tvoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

svoid SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}


void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent) {
  ::SpellCheckComments(control, text, editable, parent);
}

