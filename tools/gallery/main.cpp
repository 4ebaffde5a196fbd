// The control gallery: every standard control of the toolkit on one window, for looking at
// the toolkit's drawing and trying its behaviour by hand.
#include "GalleryForm.h"
#include "GalleryPictures.h"

#include "toolkit/Application.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Gallery"));
    RegisterGalleryPictures();
    application.CreateForm<TGalleryForm>();
    application.Run();
    return 0;
}
