"""Keys pressed through WebDriver's actions, as Chromium's and WebKit's drivers
(Selenium) both do it."""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

KEYS = {"Tab": Keys.TAB, "Enter": Keys.RETURN, "NumpadEnter": Keys.ENTER, "Space": Keys.SPACE}


def press(driver, keys, shift=False):
    actions = ActionChains(driver)
    for key in keys:
        if shift:
            actions.key_down(Keys.SHIFT)
        actions.send_keys(KEYS[key])
        if shift:
            actions.key_up(Keys.SHIFT)
    actions.perform()
