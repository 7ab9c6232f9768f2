// Every QtWidgets header includes this one first. A test of logic, or the core part of testsupport, finds
// this copy before Qt's and stops here: it must not need a widget.
#error "a core test includes a QtWidgets header; make it a window test or leave the widget out"
