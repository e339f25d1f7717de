#pragma once

// How the map view's browser engine draws, chosen once at start-up, after the QApplication and
// before the first web view.
namespace MapRendering
{

// Makes an OpenGL context to see whether one can be made and what draws it. Without one, or with
// one drawn on the processor, the page is drawn in software (Qt Quick's software backend, the
// browser engine without GPU), which is said once in the diagnostic log. A backend the user chose
// (QT_QUICK_BACKEND) is kept.
void setUp();

} // namespace MapRendering
