#!/usr/bin/env python3
"""Writes the offer pop-ups that sell store products: the skip pop-up with three pack
buttons (copies of Store/IAPButton.json) and the two larger ad-removal pop-ups.
Run from the repository root: python3 assets/UI/Offers/MakeStorePopUps.py"""
import copy
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(os.path.dirname(HERE))


def load(rel):
    with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
        return json.load(f)


def save(name, data):
    with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def rewrite_refs(node, old, new):
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "$ref" and isinstance(v, str) and v.startswith(old):
                node[k] = new + v[len(old):]
            else:
                rewrite_refs(v, old, new)
    elif isinstance(node, list):
        for v in node:
            rewrite_refs(v, old, new)


def pack_button(path, name, sku, y):
    button = copy.deepcopy(load("Store/IAPButton.json"))
    button["name"] = name
    rewrite_refs(button, "IAPButton", path + "/" + name)
    for c in button["components"]:
        if c["$type"] == "Engine.RectTransform":
            c.update({"_anchorMin": [0.5, 1], "_anchorMax": [0.5, 1], "_pivot": [0.5, 1], "_anchoredPosition": [0, y],
                      "_sizeDelta": [840, 380]})
        if c["$type"] == "TQ.UI.IAPButton":
            c["sku"] = sku
    return button


def skip_popup():
    popup = load("UI/Offers/SkipOfferPopUp.json")
    window = popup["children"][0]
    for c in window["components"]:
        if c["$type"] == "Engine.RectTransform":
            c["_sizeDelta"] = [940, 1500]
    packs = next(ch for ch in window["children"] if ch["name"] == "Packs")
    for c in packs["components"]:
        if c["$type"] == "Engine.RectTransform":
            c["_sizeDelta"] = [840, 1240]
    path = "SkipOfferPopUp/Window/Packs"
    skus = ["tq.skips_pack_1", "tq.skips_pack_2", "tq.hard_pack_1"]
    packs["children"] = [pack_button(path, "Pack%d" % (i + 1), sku, -i * 420) for i, sku in enumerate(skus)]
    for c in popup["components"]:
        if c["$type"] == "TQ.UI.SkipOfferPopUp":
            c["_buttons"] = [{"$ref": path + "/Pack%d" % (i + 1)} for i in range(len(skus))]
    return popup


def no_ads_popup(name, title, window_color, icon_color):
    popup = copy.deepcopy(load("UI/Offers/NoAdsOfferPopUp.json"))
    popup["name"] = name
    rewrite_refs(popup, "NoAdsOfferPopUp", name)
    window = popup["children"][0]
    for c in window["components"]:
        if c["$type"] == "Engine.Image":
            c["_color"] = window_color
    for child in window["children"]:
        if child["name"] == "Title":
            for c in child["components"]:
                if c["$type"] == "Engine.Label":
                    c["_text"] = title
                if c["$type"] == "Engine.LocalizedLabel":
                    c["_key"] = title
        if child["name"] == "Icon":
            for c in child["components"]:
                if c["$type"] == "Engine.Image":
                    c["_color"] = icon_color
    for c in popup["components"]:
        if c["$type"].startswith("TQ.UI."):
            c["$type"] = "TQ.UI.NoAdsOfferPopUp"
    return popup


def sell_no_ads(popup):
    """The approve button is the store button of the ad removal."""
    window = popup["children"][0]
    approve = next(ch for ch in window["children"] if ch["name"] == "Approve")
    approve["components"] = [c for c in approve["components"] if c["$type"] != "TQ.UI.IAPButton"]
    approve["components"].append({"$type": "TQ.UI.IAPButton", "purchaseOnClick": True, "sku": "tq.noads"})
    return popup


if __name__ == "__main__":
    save("SkipOfferPopUp", skip_popup())
    base = sell_no_ads(load("UI/Offers/NoAdsOfferPopUp.json"))
    save("NoAdsOfferPopUp", base)
    save("NoAdsPlusOfferPopUp", sell_no_ads(no_ads_popup("NoAdsPlusOfferPopUp", "[RemoveAdsPlus]", "#22385C", "#7FD1FF")))
    save("NoAdsPremiumOfferPopUp", sell_no_ads(no_ads_popup("NoAdsPremiumOfferPopUp", "[RemoveAdsPremium]", "#3A2A12", "#F2C14E")))
