// CSchemePageSounds: the scheme editor's page for the sounds hot spots can
// play: copies of .wav files kept inside the scheme, listed by file name.
#pragma once

#include "ui/PropertyPage.h"

class CSchemePageSounds : public CPropertyPage {
public:
    CSchemePageSounds();

protected:
    BOOL OnInitDialog() override;
    void OnSelChange();
    void OnAdd();
    void OnDelete();

    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    void UpdateDelete();
};
