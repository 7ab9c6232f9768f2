// Every QtGui header includes this one first. A test of logic, or the core part of testsupport, finds this
// copy before Qt's and stops here: it must not need the GUI library.
#error "a core test includes a QtGui header; make it a window test or leave the GUI type out"
